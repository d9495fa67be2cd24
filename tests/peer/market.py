"""A seeded market for the local test peer: a few hundred stocks with Korean
names, their prices, quotes, order books, candles, scans, groups, alarms and
memos. The same seed and date give the same market.

Standard library only. All texts are the wire's own line formats:
  quote line (26 fields, "|"):  time|sign|change|rate|price|t5|open|t7|high|t9|low|
                                side|tickvol|dayvol|v14|sellvol|v16|buyvol|v18|v19|v20|
                                bestask|bestbid|t23|v24|code
  book line:                    time|ask1|bid1|askq1|bidq1|...|ask10|bid10|askq10|bidq10|totask|totbid|0
  history line (HMAP):          YYYYMMDDhhmmss|price|bidqty|askqty
  daily line (DAY50):           date|open|high|low|close|volume, newest first
  chart line (3011 DATA):       date|time|open|high|low|close|volume, newest first
"""

import random
import threading

PREFIXES = ["삼성", "현대", "엘지", "에스케이", "한화", "롯데", "카카오", "네이버", "셀트", "포스코",
            "대한", "한국", "동아", "신한", "우리", "하나", "케이", "제일", "태양", "미래", "동양", "서울"]
SUFFIXES = ["전자", "화학", "바이오", "제약", "건설", "중공업", "증권", "금융", "모터스", "에너지",
            "반도체", "소재", "통신", "푸드", "게임즈", "엔터", "로직스", "텍", "시스템", "물산"]
ETF_NAMES = ["KODEX 200", "TIGER 코스닥150", "KBSTAR 반도체", "ARIRANG 고배당"]
# A market larger than the prefixes and suffixes allow (a scan of thousands)
# takes names with a third word, in a fixed order after the shuffled ones.
EXTRA_WORDS = ["홀딩스", "우", "글로벌", "리츠", "스팩", "인터", "테크", "파마", "랩", "네트웍스",
               "머티리얼즈", "디앤씨", "씨앤씨", "라이프", "솔루션", "이엔지", "플러스", "하이텍", "메디칼", "제이"]

# With odd_names some stocks take these instead: ASCII names in mixed case,
# names that start with digits, and names that two stocks share. A name
# search has to find all of them, whatever order the list is in.
ODD_NAMES = ["Kodex 레버리지", "KODEX 인버스", "kodex 골드선물", "KoDeX 미국채", "LG디스플레이", "lg생활건강",
             "Lg이노텍", "3S코리아", "2차전지산업", "365헬스케어", "1등전자", "동일제강", "동일제강",
             "kodex 골드선물"]

# Memo texts with single "$" and "@" inside: only "$@$" separates entries.
MEMO_TEXTS = ["목표가 $52,000 @ 3분기 실적", "user@example 메모", "단타 주의", "배당 $ 기대", "신고가 돌파 @ 거래량"]
# Scans (kind, market filter) whose first stock gets a memo, so the grid's
# memo column and the tiles have something to show.
MEMO_SCANS = [(3007, 2), (3007, 0), (3004, 2), (3006, 0)]
# Scans whose second stock trades with a selling volume of 0.
ZERO_SELL_SCANS = [(k, m) for k in (3004, 3005, 3006, 3007, 3016) for m in (0, 1, 2)]


def tick_size(price, market, etf=False):
    """The exchange's price step (market 1 KOSPI, 2 KOSDAQ, ETFs 5)."""
    if etf or market not in (1, 2):
        return 5
    if price < 1000:
        return 1
    if price < 5000:
        return 5
    if price < 10000:
        return 10
    if price < 50000:
        return 50
    if price < 100000:
        return 100
    if market == 2:
        return 100
    return 500 if price < 500000 else 1000


def align(price, market, etf=False):
    step = tick_size(price, market, etf)
    return max(step, price // step * step)


def weekdays_before(ymd, count):
    """`count` weekdays ending at `ymd` (YYYYMMDD), newest first."""
    import datetime
    d = datetime.date(int(ymd[:4]), int(ymd[4:6]), int(ymd[6:8]))
    out = []
    while len(out) < count:
        if d.weekday() < 5:
            out.append(d.strftime("%Y%m%d"))
        d -= datetime.timedelta(days=1)
    return out


class Stock:
    def __init__(self, code, name, market, etf, base, rng):
        self.code = code
        self.name = name
        self.market = market
        self.etf = etf
        self.base = base  # previous close (KPRC)
        self.up_limit = align(base * 13 // 10, market, etf)
        self.down_limit = align(base * 7 // 10, market, etf)
        self.price = base
        self.open = base
        self.high = base
        self.low = base
        self.day_volume = rng.randrange(10000, 5000000)
        self.sell_volume = rng.randrange(1000, 100000)
        self.no_selling = False  # see Market.zero_sell
        self.buy_volume = rng.randrange(1000, 100000)
        self.per = round(rng.uniform(3, 40), 2)
        self.pbr = round(rng.uniform(0.3, 5), 2)
        self.roe = round(rng.uniform(-5, 25), 2)
        self.prev_volume = rng.randrange(10000, 5000000)

    def step(self):
        return tick_size(self.price, self.market, self.etf)

    def sign_change(self):
        change = self.price - self.base
        if self.price >= self.up_limit:
            sign = 1
        elif self.price <= self.down_limit:
            sign = 4
        elif change > 0:
            sign = 2
        elif change < 0:
            sign = 5
        else:
            sign = 3
        return sign, change

    def quote_line(self, hhmmss, tick_volume=0, side="+"):
        sign, change = self.sign_change()
        rate = change * 100.0 / self.base if self.base else 0.0
        step = self.step()
        fields = [
            "%06d" % hhmmss, sign, change, "%.2f" % rate, self.price, "", self.open, "", self.high, "",
            self.low, side, tick_volume, self.day_volume, 0, self.sell_volume, 0, self.buy_volume, 0,
            "0.0", 0, self.price + step, self.price, "", 0, self.code,
        ]
        return "|".join(str(f) for f in fields)

    def book_line(self, hhmmss, rng):
        # Each level one tick from the one before it, the tick taken at that
        # price, so a book that crosses 10,000 stays on the exchange's grid.
        fields = ["%06d" % hhmmss]
        tot_ask = tot_bid = 0
        ask = bid = self.price
        for k in range(10):
            ask += tick_size(ask, self.market, self.etf)
            if k > 0 and bid > 0:
                bid -= tick_size(bid, self.market, self.etf)
            askq = rng.randrange(100, 20000)
            bidq = rng.randrange(100, 20000) if bid > 0 else 0
            tot_ask += askq
            tot_bid += bidq
            fields += [ask, max(bid, 0), askq, bidq]
        fields += [tot_ask, tot_bid, 0]
        return "|".join(str(f) for f in fields)

    def master_text(self):
        return ("<PKT><GBN>3002</GBN><SHCODE>%s</SHCODE><HNAME>%s</HNAME><MARKET>%d</MARKET>"
                "<ETFGUBUN>%d</ETFGUBUN><ET_SJKRATE>0</ET_SJKRATE><KPRC>%d</KPRC><UPLMTPRICE>%d</UPLMTPRICE>"
                "<DNLMTPRICE>%d</DNLMTPRICE><PER>%.2f</PER><PBR>%.2f</PBR><ROE>%.2f</ROE>"
                "<JNILVOL>%d</JNILVOL></PKT>" % (
                    self.code, self.name, self.market, 1 if self.etf else 0, self.base, self.up_limit,
                    self.down_limit, self.per, self.pbr, self.roe, self.prev_volume))


class Market:
    def __init__(self, seed=1, count=300, date="20240105", scan_size=0, odd_names=False):
        """`scan_size` > 0: every scan finds that many stocks (as far as its
        pool goes), and the market grows until KOSPI and KOSDAQ each hold at
        least that many, the added stocks taking the market that is short.
        `odd_names`: some stocks (no ETF) are renamed to ODD_NAMES; without it
        the market is the same as it always was."""
        self.seed = seed
        self.date = date
        self.scan_size = max(0, scan_size)
        self.lock = threading.Lock()
        rng = random.Random("market:%s" % seed)
        names = [p + s for p in PREFIXES for s in SUFFIXES]
        rng.shuffle(names)
        base_names = len(names)
        names += [p + s + w for w in EXTRA_WORDS for p in PREFIXES for s in SUFFIXES]
        count = max(1, min(count, len(names) + len(ETF_NAMES)))
        codes = set()
        while len(codes) < count:
            codes.add("%06d" % rng.randrange(100, 999999))
        codes = sorted(codes)
        self.stocks = []
        for i, code in enumerate(codes):
            etf = i < len(ETF_NAMES) and count > 20
            # Up to the prefixes and suffixes the names repeat as they always did.
            index = i if count > base_names + len(ETF_NAMES) else i % base_names
            name = ETF_NAMES[i] if etf else names[index]
            market = 1 if etf else rng.choice((1, 1, 2))
            base = align(rng.choice((rng.randrange(800, 9000), rng.randrange(9000, 90000),
                                     rng.randrange(90000, 700000))), market, etf)
            self.stocks.append(Stock(code, name, market, etf, base, rng))
        if odd_names:
            self._rename_odd(random.Random("odd:%s" % seed))
        if self.scan_size:
            self._grow(random.Random("grow:%s" % seed), names)
        self.by_code = {s.code: s for s in self.stocks}
        self.business_dates = weekdays_before(date, 60)
        self.indices = {"001": 2650.00, "101": 850.00}
        self.push_rng = random.Random("push:%s" % seed)
        # Stocks whose scan results carry the tiles' badges: a capture price at
        # the current price (임박) and asks above twice the bids (뮤켄).
        picks = random.Random("badges:%s" % seed)
        self.near_capture = {s.code for s in self.stocks if picks.random() < 0.25}
        self.ask_heavy = {s.code for s in self.stocks if picks.random() < 0.25}
        self._mark_zero_sell()

    def _rename_odd(self, rng):
        plain = [s for s in self.stocks if not s.etf]
        for s, name in zip(rng.sample(plain, min(len(plain), len(ODD_NAMES))), ODD_NAMES):
            s.name = name

    def _grow(self, rng, names):
        taken = {s.code for s in self.stocks}
        used = {s.name for s in self.stocks}
        free = [n for n in names if n not in used]
        counts = {1: 0, 2: 0}
        for s in self.stocks:
            counts[s.market] = counts.get(s.market, 0) + 1
        while min(counts[1], counts[2]) < self.scan_size:
            if not free:
                free = ["%s%d" % (n, len(self.stocks)) for n in names[:1000]]
            code = "%06d" % rng.randrange(100, 999999)
            if code in taken:
                continue
            taken.add(code)
            market = 1 if counts[1] < counts[2] else 2
            base = align(rng.choice((rng.randrange(800, 9000), rng.randrange(9000, 90000))), market)
            self.stocks.append(Stock(code, free.pop(0), market, False, base, rng))
            counts[market] += 1

    def _mark_zero_sell(self):
        """A tenth of the market, and the second stock of every scan that
        names no past minute, trades with a selling volume of 0."""
        rng = random.Random("sell0:%s" % self.seed)
        chosen = set(s.code for s in rng.sample(self.stocks, len(self.stocks) // 10))
        for kind, market_filter in ZERO_SELL_SCANS:
            found = self.scan(kind, market_filter)
            if len(found) > 1:
                chosen.add(found[1].code)
        self.zero_sell = chosen
        for s in self.stocks:
            if s.code in chosen:
                s.no_selling = True
                s.sell_volume = 0

    # --- what the login reply carries ---

    def login_values(self):
        rng = random.Random("login:%s" % self.seed)
        groups_src = rng.sample(self.stocks, min(12, len(self.stocks)))
        groups = [
            "1|1|관심종목|%s" % ",".join(s.code for s in groups_src[:4]),
            "2|2|단기매매|%s" % ",".join(s.code for s in groups_src[4:8]),
            "3|3|장기보유|%s" % ",".join(s.code for s in groups_src[8:12]),
        ]
        alarm_src = rng.sample(self.stocks, min(5, len(self.stocks)))
        alarms = []
        for i, s in enumerate(alarm_src):
            step = s.step()
            alarms.append("%d|%s|%s090000|%d|%s091500|%d" % (
                i + 1, s.code, self.date, s.base + step, self.date, s.base - step))
        closing = ["%s|%d|%s" % (s.code, i + 1, self.business_dates[1])
                   for i, s in enumerate(rng.sample(self.stocks, min(5, len(self.stocks))))]
        # Five memos: for the first stock of some scans, then from the whole market.
        memo_src = []
        for kind, market_filter in MEMO_SCANS:
            found = [s for s in self.scan(kind, market_filter) if s not in memo_src]
            if found:
                memo_src.append(found[0])
        for s in rng.sample(self.stocks, min(len(MEMO_TEXTS), len(self.stocks))):
            if s not in memo_src:
                memo_src.append(s)
        memo_src = memo_src[:len(MEMO_TEXTS)]
        memos = {s.code: MEMO_TEXTS[i] for i, s in enumerate(memo_src)}
        return {
            "JIF": "1|21\n2|0\n",
            "MYS": "\n".join(groups),
            "ALM": "\n".join(alarms),
            "JONGA": "\n".join(closing),
            "MEMO": "$@$".join(code + text for code, text in memos.items()),
            "memos": memos,
        }

    def master_lines(self):
        return "\n".join(s.master_text() for s in self.stocks)

    def dates_text(self):
        return "\n".join(self.business_dates)

    # --- scans ---

    def scan(self, kind, market_filter, htime=""):
        """The stocks a scan of `kind` finds, for the market filter (0 all,
        1 KOSPI, 2 KOSDAQ); the same answer for the same question."""
        pool = [s for s in self.stocks if market_filter not in (1, 2) or s.market == market_filter]
        rng = random.Random("scan:%s:%s:%s:%s" % (self.seed, kind, market_filter, htime))
        size = rng.randrange(15, 40)
        return rng.sample(pool, min(len(pool), self.scan_size or size))

    def daily_lines(self, stock, count=50):
        """Up to 60 days (the business dates known); now and then a day
        without trades, sent with open, high, low and volume 0."""
        rng = random.Random("daily:%s:%s" % (self.seed, stock.code))
        quiet = random.Random("quiet:%s:%s" % (self.seed, stock.code))
        close = stock.base
        lines = []
        for d in self.business_dates[:count]:
            step = stock.step()
            o = align(close + step * rng.randrange(-3, 4), stock.market, stock.etf)
            h = max(o, close) + step * rng.randrange(0, 4)
            lo = max(step, min(o, close) - step * rng.randrange(0, 4))
            vol = rng.randrange(10000, 3000000)
            if quiet.random() < 0.08:
                o = h = lo = vol = 0
            lines.append("%s|%d|%d|%d|%d|%d" % (d, o, h, lo, close, vol))
            close = align(max(step, close + step * rng.randrange(-6, 7)), stock.market, stock.etf)
        return "\n".join(lines)

    def heat(self, stock, rng=None):
        """Ten heat values, the first for the rightmost cell; some below 0
        and above 255, which the tile holds to its opacity range."""
        rng = rng or random.Random("heat:%s:%s" % (self.seed, stock.code))
        return ",".join(str(rng.randrange(-40, 300)) for _ in range(10))

    def totals(self, stock, btot, stot):
        """The book totals a packet carries: asks above twice the bids for
        the ask-heavy stocks."""
        return (btot, btot * 2 + 1 + stot % 1000) if stock.code in self.ask_heavy else (btot, stot)

    # --- the selected stock ---

    def history_lines(self, stock, rng):
        # 30 levels either side of the price, stepped like the book line.
        prices = {0: stock.price}
        for k in range(1, 31):
            prices[k] = prices[k - 1] + tick_size(prices[k - 1], stock.market, stock.etf)
            below = prices[-(k - 1)]
            prices[-k] = below - tick_size(below, stock.market, stock.etf) if below > 0 else 0
        lines = []
        for k in range(-30, 31):
            price = prices[k]
            if price <= 0:
                continue
            t = "%s09%02d%02d" % (self.date, rng.randrange(0, 60), rng.randrange(0, 60))
            if k <= 0:
                lines.append("%s|%d|%d|0" % (t, price, rng.randrange(100, 30000)))
            else:
                lines.append("%s|%d|0|%d" % (t, price, rng.randrange(100, 30000)))
        return "\n".join(lines)

    def snapshot_values(self, stock, hhmmss, rng):
        """The values of the 3003 snapshot of `stock` at `hhmmss`, in order."""
        trades = "\n".join(stock.quote_line(hhmmss, rng.randrange(1, 300), rng.choice("+-")) for _ in range(20))
        return [("SHCODE", stock.code), ("CPKT", stock.quote_line(hhmmss)), ("HMAP", self.history_lines(stock, rng)),
                ("HPKT", stock.book_line(hhmmss, rng)), ("CMAP", trades)]

    def chart_dates(self, period, count, now_minute=None, newest_day=None):
        """(date, time) of `count` candles of `period`, newest first: weekdays
        back from the market's date for "D"; one candle per week ("J", dated
        its last weekday, its time the ISO year and week YYYYWW) or per month
        ("M", dated its last weekday); minute candles of the trading hours
        ending at `now_minute` (minutes since midnight; the day's end when
        None), within 09:00 to 15:29, or ending with the whole day
        `newest_day` (YYYYMMDD) when one is given."""
        import datetime
        today = datetime.date(int(self.date[:4]), int(self.date[4:6]), int(self.date[6:8]))

        def last_weekday(d):
            while d.weekday() >= 5:
                d -= datetime.timedelta(days=1)
            return d

        minutes = {"m1": 1, "m3": 3, "m5": 5, "m10": 10, "m30": 30, "m60": 60}.get(period)
        if minutes:
            per_day = max(1, 390 // minutes)
            if newest_day is not None or now_minute is None:
                now_minute = 15 * 60 + 29
            last = min(max(now_minute, 9 * 60), 15 * 60 + 29)
            slot = min(per_day - 1, (last - 9 * 60) // minutes)
            days = weekdays_before(newest_day or self.date, count // per_day + 2)
            out = []
            for day in days:
                for j in range(slot, -1, -1):
                    m = 9 * 60 + j * minutes
                    out.append((day, "%02d%02d00" % (m // 60, m % 60)))
                    if len(out) == count:
                        return out
                slot = per_day - 1
            return out
        if period == "J":
            out = []
            friday = today + datetime.timedelta(days=4 - today.weekday())
            for k in range(count):
                d = last_weekday(min(friday - datetime.timedelta(weeks=k), today))
                iso = d.isocalendar()
                out.append((d.strftime("%Y%m%d"), "%d%02d" % (iso[0], iso[1])))
            return out
        if period == "M":
            out = []
            y, m = today.year, today.month
            for _ in range(count):
                first_next = datetime.date(y + (m == 12), m % 12 + 1, 1)
                d = last_weekday(min(first_next - datetime.timedelta(days=1), today))
                out.append((d.strftime("%Y%m%d"), "0"))
                y, m = (y - 1, 12) if m == 1 else (y, m - 1)
            return out
        return [(d, "0") for d in weekdays_before(self.date, count)]

    def chart_lines(self, stock, period, count, shape="normal", now_minute=None, newest_day=None):
        """The decoded DATA of a chart reply. `shape` asks for the unusual:
        "empty" (no lines), "short" (short and non-numeric fields), "huge"
        (prices near 3,000,000 won, daily volumes near 2**31). `now_minute`
        and `newest_day` as for chart_dates."""
        if shape == "empty":
            return ""
        if shape == "short":
            return "\n".join(["%s|0|12x00|abc|" % self.date, self.date, "x|y|z", "%s|0|1000|1100|900" % self.date,
                               "", "|||||||"])
        rng = random.Random("chart:%s:%s:%s" % (self.seed, stock.code, period))
        huge = shape == "huge"
        close = 2950000 if huge else stock.price
        lines = []
        for date, hhmmss in self.chart_dates(period, count, now_minute, newest_day):
            step = 1000 if huge else stock.step()
            o = align(close + step * rng.randrange(-3, 4), stock.market, stock.etf)
            h = max(o, close) + step * rng.randrange(0, 4)
            lo = max(step, min(o, close) - step * rng.randrange(0, 4))
            volume = 2**31 - 1 - rng.randrange(0, 5000000) if huge else rng.randrange(1000, 900000)
            lines.append("%s|%s|%d|%d|%d|%d|%d" % (date, hhmmss, o, h, lo, close, volume))
            close = align(max(step, close + step * rng.randrange(-6, 7)), stock.market, stock.etf)
        return "\n".join(lines)

    # --- live moves ---

    def move(self, stock):
        """One trade of `stock`: the price moves by at most two steps within
        the day's limits. Returns the trade volume."""
        rng = self.push_rng
        with self.lock:
            step = stock.step()
            price = stock.price + step * rng.choice((-2, -1, -1, 0, 0, 1, 1, 2))
            price = align(min(max(price, stock.down_limit), stock.up_limit), stock.market, stock.etf)
            stock.price = price
            stock.high = max(stock.high, price)
            stock.low = min(stock.low, price)
            vol = rng.randrange(1, 500)
            stock.day_volume += vol
            if rng.random() < 0.5 or stock.no_selling:
                stock.buy_volume += vol
            else:
                stock.sell_volume += vol
            return vol

    def move_index(self, code):
        with self.lock:
            self.indices[code] = round(self.indices[code] * (1 + self.push_rng.uniform(-0.001, 0.001)), 2)
            return self.indices[code]
