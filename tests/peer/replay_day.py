"""A recorded trading day of one stock for the replay, played by the local test
peer: the order-book records, the trades and the per-minute summary. They
follow the day's one price path (price_path.py), so the replay shows the
trades, candles and quotes the live market served; a day still being traded
is recorded up to the clock's time (`until`), and the same seed, stock and
day give the same day, so the web page's first chunk and the data server's
answers agree.

Standard library only. Line formats ("^" separates the fields):
  record (DATA of a TYPE "HOGA" chunk):
      v0^HHMMSS^v2^c^ASKPRICE^ASKTOTAL^BIDPRICE^BIDTOTAL^LEVELS
      LEVELS: "TIME|PRICE|ASKQTY|BIDQTY" items separated by ",", the asks
      from the best up, then the bids from the best down, on the exchange's
      tick grid; TIME is HHMMSS, or YYYYMMDDHHMMSS for a level that has not
      changed since the previous day
  tick (CDATA):  the 26 fields of a quote line, one per trade
  summary (DATA of a TYPE "TOT" reply, one per minute 08:30 to 15:30):
      YYYYMMDDHHMMSS^TOTALASK^TOTALBID
Lines end in CR LF.
"""

import datetime
import random

import market as market_mod
import price_path

LEVELS = 20
WHOLE_DAY = 24 * 3600


def seconds(hhmmss):
    return hhmmss // 10000 * 3600 + hhmmss // 100 % 100 * 60 + hhmmss % 100


def hhmmss(secs):
    return secs // 3600 * 10000 + secs // 60 % 60 * 100 + secs % 60


def is_day(ymd):
    """Whether `ymd` is a weekday YYYYMMDD (a day the market can trade)."""
    try:
        return len(ymd) == 8 and datetime.date(int(ymd[:4]), int(ymd[4:6]), int(ymd[6:8])).weekday() < 5
    except ValueError:
        return False


class ReplayDay:
    RECORD_EVERY = 5  # seconds between records
    OPEN = 9 * 3600

    def __init__(self, mk, stock, ymd, until=WHOLE_DAY):
        """`until`: seconds of the day recorded so far (the whole day when
        it is over; 0 for a day not begun)."""
        self.mk = mk
        self.stock = stock
        self.ymd = ymd
        self.until = until if is_day(ymd) else 0
        self.seed = "replay:%s:%s:%s" % (mk.seed, stock.code, ymd)
        self._trades = None

    def _step(self, price):
        return market_mod.tick_size(price, self.stock.market, self.stock.etf)

    def trades(self):
        """The day's trades up to `until`: (seconds, price, volume, side)."""
        if self._trades is None:
            self._trades = self.mk.path.trades_between(self.stock, self.ymd, 0, min(self.until, price_path.CLOSE))
        return self._trades

    def _prices(self, until):
        """The last trade's price at every record from 08:00:00 up to
        `until` (seconds): the previous close before the first trade."""
        base = self.mk.path.bar(self.stock, self.ymd).base
        trades = self.trades()
        out = []
        k = 0
        price = base
        for t in range(8 * 3600, min(until, self.until) + 1, self.RECORD_EVERY):
            while k < len(trades) and trades[k][0] <= t:
                price = trades[k][1]
                k += 1
            out.append((t, price))
        return out

    def records(self, start, end):
        """The record lines from `start` to `end` (HHMMSS, both included)."""
        lines = []
        before = price_path.previous_weekday(self.ymd)
        for t, price in self._prices(seconds(end)):
            if t < seconds(start):
                continue
            rng = random.Random("%s:record:%d" % (self.seed, t))
            stamp = "%06d" % hhmmss(t)
            items = []
            ask_total = bid_total = 0
            ask = price + self._step(price)
            for k in range(LEVELS):
                q = rng.randrange(100, 30000)
                ask_total += q
                when = stamp if k < 12 or rng.random() < 0.5 else "%s%s" % (before, "153000")
                items.append("%s|%d|%d|0" % (when, ask, q))
                ask += self._step(ask)
            bid = price
            for k in range(LEVELS):
                if bid <= 0:
                    break
                q = rng.randrange(100, 30000)
                bid_total += q
                when = stamp if k < 12 or rng.random() < 0.5 else "%s%s" % (before, "153000")
                items.append("%s|%d|0|%d" % (when, bid, q))
                bid -= self._step(bid - 1) if bid > 1 else 1
            # Now and then no totals: the book sums its levels instead.
            if rng.random() < 0.1:
                ask_total = bid_total = 0
            lines.append("^".join(str(f) for f in (
                len(lines), stamp, 0, "H", price + self._step(price), ask_total, price, bid_total, ",".join(items))))
        return lines

    def ticks(self, start, end):
        """The trade lines from `start` to `end` (HHMMSS), one per trade,
        each with the day as it stood after that trade."""
        s = self.stock
        day = self.mk.path.minutes(s, self.ymd)
        q = self.mk.path.state(s, self.ymd, 0)  # the day before its first trade
        lines = []
        first, last = seconds(start), seconds(end)
        minute, part = -1, 0
        for t in self.trades():
            if t[0] > last:
                break
            j = (t[0] - price_path.OPEN - 1) // 60
            if j != minute:
                minute, part = j, 0
            part += t[2]
            q.price = t[1]
            q.open = q.open or t[1]
            q.high = max(q.high, t[1])
            q.low = t[1] if q.low == 0 else min(q.low, t[1])
            q.day_volume = day.cum_volume[j] + part
            q.buy_volume = day.cum_buy[j] + (day.buys[j] * part // day.volumes[j] if day.volumes[j] else 0)
            q.sell_volume = 0 if getattr(s, "no_selling", False) else q.day_volume - q.buy_volume
            if t[0] >= first:
                lines.append(market_mod.quote_line(q, hhmmss(t[0]), t[2], t[3]).replace("|", "^"))
        return lines

    def summary(self):
        """One point a minute from 08:30 to 15:30, as far as the day has gone."""
        rng = random.Random(self.seed + ":summary")
        out = []
        for m in range(8 * 60 + 30, 15 * 60 + 31):
            ask = rng.randrange(10000, 900000)
            bid = max(1, int(ask * rng.uniform(0.2, 4.0)))
            if m * 60 > self.until:
                break
            out.append("%s%02d%02d00^%d^%d" % (self.ymd, m // 60, m % 60, ask, bid))
        return out


def first_chunk(mk, stock, ymd, end=93000, until=WHOLE_DAY):
    """DATA and CDATA of the day's first chunk: 08:00:00 to `end`."""
    day = ReplayDay(mk, stock, ymd, until)
    return "\r\n".join(day.records(80000, end)), "\r\n".join(day.ticks(80000, end))
