"""A seeded market for the local test peer: a few hundred stocks with Korean
names, their prices, quotes, order books, candles, scans, groups, alarms and
memos. The same seed gives the same market; its prices follow one path per
stock and day (price_path.py), asked for a day and a time of that day.

Standard library only. All texts are the wire's own line formats:
  quote line (26 fields, "|"):  time|sign|change|rate|price|t5|open|t7|high|t9|low|
                                side|tickvol|dayvol|v14|sellvol|v16|buyvol|v18|v19|v20|
                                bestask|bestbid|t23|v24|code
  book line:                    time|ask1|bid1|askq1|bidq1|...|ask10|bid10|askq10|bidq10|totask|totbid|0
  history line (HMAP):          YYYYMMDDhhmmss|price|bidqty|askqty
  daily line (DAY50):           date|open|high|low|close|volume, newest first
  chart line (3011 DATA):       date|time|open|high|low|close|volume, newest first
"""

import datetime
import random
import threading

import price_path
from price_path import align, tick_size  # noqa: F401  (the market's own names for them)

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


def weekdays_before(ymd, count):
    """`count` weekdays ending at `ymd` (YYYYMMDD), newest first."""
    d = datetime.date(int(ymd[:4]), int(ymd[4:6]), int(ymd[6:8]))
    out = []
    while len(out) < count:
        if d.weekday() < 5:
            out.append(d.strftime("%Y%m%d"))
        d -= datetime.timedelta(days=1)
    return out


def sign_change(q):
    change = q.price - q.base
    if q.price >= q.up_limit:
        sign = 1
    elif q.price <= q.down_limit:
        sign = 4
    elif change > 0:
        sign = 2
    elif change < 0:
        sign = 5
    else:
        sign = 3
    return sign, change


def quote_line(q, hhmmss, tick_volume=0, side="+"):
    """The quote line of `q` (a Stock or a price_path State)."""
    sign, change = sign_change(q)
    rate = change * 100.0 / q.base if q.base else 0.0
    step = tick_size(q.price, q.market, q.etf)
    fields = [
        "%06d" % hhmmss, sign, change, "%.2f" % rate, q.price, "", q.open, "", q.high, "",
        q.low, side, tick_volume, q.day_volume, 0, q.sell_volume, 0, q.buy_volume, 0,
        "0.0", 0, q.price + step, q.price, "", 0, q.code,
    ]
    return "|".join(str(f) for f in fields)


def book_line(q, hhmmss, rng):
    # Each level one tick from the one before it, the tick taken at that
    # price, so a book that crosses 10,000 stays on the exchange's grid.
    fields = ["%06d" % hhmmss]
    tot_ask = tot_bid = 0
    ask = bid = q.price
    for k in range(10):
        ask += tick_size(ask, q.market, q.etf)
        if k > 0 and bid > 0:
            bid -= tick_size(bid, q.market, q.etf)
        askq = rng.randrange(100, 20000)
        bidq = rng.randrange(100, 20000) if bid > 0 else 0
        tot_ask += askq
        tot_bid += bidq
        fields += [ask, max(bid, 0), askq, bidq]
    fields += [tot_ask, tot_bid, 0]
    return "|".join(str(f) for f in fields)


def hhmmss(secs):
    return secs // 3600 * 10000 + secs // 60 % 60 * 100 + secs % 60


class Stock:
    def __init__(self, code, name, market, etf, base, rng):
        self.code = code
        self.name = name
        self.market = market
        self.etf = etf
        self.base = base  # the price its days are drawn around (price_path.py); the fixture's previous close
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
        return sign_change(self)

    def quote_line(self, hhmmss, tick_volume=0, side="+"):
        return quote_line(self, hhmmss, tick_volume, side)

    def book_line(self, hhmmss, rng):
        return book_line(self, hhmmss, rng)

    def master_text(self, day=None):
        """The master entry; with `day` (a price_path Bar) its previous
        close and limits."""
        base, up, down = (day.base, day.up_limit, day.down_limit) if day else (self.base, self.up_limit,
                                                                                self.down_limit)
        return ("<PKT><GBN>3002</GBN><SHCODE>%s</SHCODE><HNAME>%s</HNAME><MARKET>%d</MARKET>"
                "<ETFGUBUN>%d</ETFGUBUN><ET_SJKRATE>0</ET_SJKRATE><KPRC>%d</KPRC><UPLMTPRICE>%d</UPLMTPRICE>"
                "<DNLMTPRICE>%d</DNLMTPRICE><PER>%.2f</PER><PBR>%.2f</PBR><ROE>%.2f</ROE>"
                "<JNILVOL>%d</JNILVOL></PKT>" % (
                    self.code, self.name, self.market, 1 if self.etf else 0, base, up,
                    down, self.per, self.pbr, self.roe, self.prev_volume))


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
        self.path = price_path.PricePath(seed)
        self.business_dates = weekdays_before(date, 60)  # of the day the market was made for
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

    def login_values(self, ymd=None):
        """The login reply's lists on the business day `ymd` (the market's
        date when None)."""
        ymd = ymd or self.date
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
            base = self.path.bar(s, ymd).base
            step = tick_size(base, s.market, s.etf)
            alarms.append("%d|%s|%s090000|%d|%s091500|%d" % (i + 1, s.code, ymd, base + step, ymd, base - step))
        closing = ["%s|%d|%s" % (s.code, i + 1, price_path.previous_weekday(ymd))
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

    def master_lines(self, ymd=None):
        ymd = ymd or self.date
        return "\n".join(s.master_text(self.path.bar(s, ymd)) for s in self.stocks)

    def dates(self, ymd=None):
        """The business dates known on the business day `ymd`, newest first."""
        return weekdays_before(ymd or self.date, 60)

    def dates_text(self, ymd=None):
        return "\n".join(self.dates(ymd))

    # --- scans ---

    def scan(self, kind, market_filter, htime=""):
        """The stocks a scan of `kind` finds, for the market filter (0 all,
        1 KOSPI, 2 KOSDAQ); the same answer for the same question."""
        pool = [s for s in self.stocks if market_filter not in (1, 2) or s.market == market_filter]
        rng = random.Random("scan:%s:%s:%s:%s" % (self.seed, kind, market_filter, htime))
        size = rng.randrange(15, 40)
        return rng.sample(pool, min(len(pool), self.scan_size or size))

    def state(self, stock, ymd, secs):
        """`stock` on the business day `ymd`, `secs` into it (price_path.State)."""
        return self.path.state(stock, ymd, secs)

    def day_bars(self, stock, ymd, secs, count):
        """Up to `count` daily candles (date, open, high, low, close,
        volume), newest first, ending with the business day `ymd` as far as
        `secs` has traded it (not at all before its first trade)."""
        out = []
        today = self.path.state(stock, ymd, secs)
        if today.open and count > 0:
            out.append((ymd, today.open, today.high, today.low, today.price, today.day_volume))
        day = ymd
        while len(out) < count:
            day = price_path.previous_weekday(day)
            b = self.path.bar(stock, day)
            out.append((day, b.open, b.high, b.low, b.close, b.volume))
        return out

    def daily_lines(self, stock, ymd=None, secs=price_path.CLOSE, count=50):
        """DAY50: the daily lines of the business day `ymd` at `secs`."""
        bars = self.day_bars(stock, ymd or self.date, secs, count)
        return "\n".join("%s|%d|%d|%d|%d|%d" % b for b in bars)

    def recent_trades(self, stock, ymd, secs, count):
        """The day's last `count` trades up to `secs`, newest first:
        (seconds, price, volume, side)."""
        out = []
        j = min(price_path.MINUTES - 1, (min(secs, price_path.CLOSE) - price_path.OPEN - 1) // 60)
        while j >= 0 and len(out) < count:
            out.extend(reversed([t for t in self.path.trades(stock, ymd, j) if t[0] <= secs]))
            j -= 1
        return out[:count]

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

    def history_lines(self, stock, ymd, secs, rng):
        """HMAP: every level the day can reach, from its low to its high and
        twenty levels past either (the depth of the book), each stamped with
        the moment it last changed: a time of the day so far for the levels
        the day has traded through, the close of the day before for the
        others (and for all of them before the open)."""
        day = self.path.minutes(stock, ymd).bar
        now = self.path.state(stock, ymd, secs)
        m, etf = stock.market, stock.etf
        low, high = day.low, day.high
        for _ in range(20):
            low = max(0, low - tick_size(max(low - 1, 1), m, etf))
            high += tick_size(high, m, etf)
        before = price_path.previous_weekday(ymd)
        traded = now.open > 0
        first = price_path.OPEN + 1
        last = min(secs, price_path.CLOSE)
        lines = []
        price = low
        while 0 < price <= high:
            if traded and now.low <= price <= now.high:
                t = "%s%06d" % (ymd, hhmmss(first + rng.randrange(0, max(1, last - first + 1))))
            else:
                t = "%s%06d" % (before, hhmmss(price_path.OPEN + rng.randrange(0, price_path.CLOSE - price_path.OPEN)))
            if price <= now.price:
                lines.append("%s|%d|%d|0" % (t, price, rng.randrange(100, 30000)))
            else:
                lines.append("%s|%d|0|%d" % (t, price, rng.randrange(100, 30000)))
            price += tick_size(price, m, etf)
        return "\n".join(lines)

    def chart_lines(self, stock, period, count, shape="normal", ymd=None, secs=price_path.CLOSE, newest_day=None):
        """The decoded DATA of a chart reply, newest first, on the business
        day `ymd` (the market's date when None) `secs` into it: the daily
        candles ("D"), a candle per week ("J", dated its last traded day,
        its time the ISO year and week YYYYWW) or month ("M", dated its last
        traded day), or the minute candles of the period from 09:00 (the
        15:29 candle the last of a day), each made of the day's one price
        path; the minute candles end with the whole day `newest_day` when
        one is given. `shape` asks for the unusual: "empty" (no lines),
        "short" (short and non-numeric fields), "huge" (prices near
        3,000,000 won, daily volumes near 2**31)."""
        ymd = ymd or self.date
        if shape == "empty":
            return ""
        if shape == "short":
            return "\n".join(["%s|0|12x00|abc|" % ymd, ymd, "x|y|z", "%s|0|1000|1100|900" % ymd,
                               "", "|||||||"])
        if shape == "huge":
            return self._huge_lines(stock, period, count, ymd)
        minutes = {"m1": 1, "m3": 3, "m5": 5, "m10": 10, "m30": 30, "m60": 60}.get(period)
        lines = []
        if minutes:
            day, until = (newest_day, price_path.CLOSE) if newest_day else (ymd, secs)
            while len(lines) < count:
                for c in reversed(self.path.candles(stock, day, minutes, until)):
                    lines.append("%s|%06d|%d|%d|%d|%d|%d" % ((day,) + c))
                    if len(lines) == count:
                        break
                day, until = price_path.previous_weekday(day), price_path.CLOSE
            return "\n".join(lines)
        if period in ("J", "M"):
            def group(ymd_text):
                d = datetime.date(int(ymd_text[:4]), int(ymd_text[4:6]), int(ymd_text[6:8]))
                if period == "J":
                    iso = d.isocalendar()
                    return "%d%02d" % (iso[0], iso[1])
                return d.strftime("%Y%m")
            bars = []
            current = None
            for b in self._bars_back(stock, ymd, secs):
                key = group(b[0])
                if key != current:
                    if len(bars) == count:
                        break
                    current = key
                    bars.append([b[0], key if period == "J" else "0", b[1], b[2], b[3], b[4], b[5]])
                else:
                    got = bars[-1]
                    got[2] = b[1]  # an older day's open
                    got[3] = max(got[3], b[2])
                    got[4] = min(got[4], b[3])
                    got[6] += b[5]
            return "\n".join("%s|%s|%d|%d|%d|%d|%d" % tuple(b) for b in bars)
        return "\n".join("%s|0|%d|%d|%d|%d|%d" % b for b in self.day_bars(stock, ymd, secs, count))

    def _bars_back(self, stock, ymd, secs):
        """The daily candles from the business day back, newest first, as
        long as asked for."""
        for b in self.day_bars(stock, ymd, secs, 1):
            yield b
            if b[0] != ymd:
                return
        day = ymd
        while True:
            day = price_path.previous_weekday(day)
            b = self.path.bar(stock, day)
            yield (day, b.open, b.high, b.low, b.close, b.volume)

    def _huge_lines(self, stock, period, count, ymd):
        """Candles near the top of the ranges the client reads, dated as the
        daily chart is."""
        rng = random.Random("chart:%s:%s:%s" % (self.seed, stock.code, period))
        close = 2950000
        lines = []
        for date in weekdays_before(ymd, count):
            o = close + 1000 * rng.randrange(-3, 4)
            h = max(o, close) + 1000 * rng.randrange(0, 4)
            lo = max(1000, min(o, close) - 1000 * rng.randrange(0, 4))
            volume = 2**31 - 1 - rng.randrange(0, 5000000)
            lines.append("%s|0|%d|%d|%d|%d|%d" % (date, o, h, lo, close, volume))
            close = max(1000, close + 1000 * rng.randrange(-6, 7))
        return "\n".join(lines)

    # --- live moves ---

    def move(self, stock):
        """One made-up trade of `stock` on its own fields (the book fixture's
        pushes; the served market follows the price path): the price moves
        by at most two steps within the day's limits. Returns the volume."""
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
