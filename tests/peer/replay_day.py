"""A recorded trading day of one stock for the replay, played by the local test
peer: the order-book records, the trades and the per-minute summary. The same
seed, stock and day give the same day, so the web page's first chunk and the
data server's answers agree.

Standard library only. Line formats ("^" separates the fields):
  record (DATA of a TYPE "HOGA" chunk):
      v0^HHMMSS^v2^c^ASKPRICE^ASKTOTAL^BIDPRICE^BIDTOTAL^LEVELS
      LEVELS: "TIME|PRICE|ASKQTY|BIDQTY" items separated by ",", the asks
      from the best up, then the bids from the best down, on the exchange's
      tick grid; TIME is HHMMSS, or YYYYMMDDHHMMSS for a level that has not
      changed since the previous day
  tick (CDATA):  the 26 fields of a quote line
  summary (DATA of a TYPE "TOT" reply, one per minute 08:30 to 15:30):
      YYYYMMDDHHMMSS^TOTALASK^TOTALBID
Lines end in CR LF.
"""

import random

import market as market_mod

LEVELS = 20


def seconds(hhmmss):
    return hhmmss // 10000 * 3600 + hhmmss // 100 % 100 * 60 + hhmmss % 100


def hhmmss(secs):
    return secs // 3600 * 10000 + secs // 60 % 60 * 100 + secs % 60


class ReplayDay:
    RECORD_EVERY = 5  # seconds between records
    TICK_EVERY = 3    # seconds between trades, from 09:00:00
    OPEN = 9 * 3600

    def __init__(self, mk, stock, ymd):
        self.mk = mk
        self.stock = stock
        self.ymd = ymd
        self.seed = "replay:%s:%s:%s" % (mk.seed, stock.code, ymd)

    def _step(self, price):
        return market_mod.tick_size(price, self.stock.market, self.stock.etf)

    def _prices(self, until):
        """The trade price at every record from 08:00:00 up to `until`
        (seconds), a walk of at most two ticks per record."""
        rng = random.Random(self.seed + ":walk")
        price = self.stock.base
        out = []
        for t in range(8 * 3600, until + 1, self.RECORD_EVERY):
            if t >= self.OPEN:
                price = market_mod.align(max(self._step(price), price + self._step(price) * rng.choice(
                    (-2, -1, 0, 0, 1, 2))), self.stock.market, self.stock.etf)
                price = min(max(price, self.stock.down_limit), self.stock.up_limit)
            out.append((t, price))
        return out

    def records(self, start, end):
        """The record lines from `start` to `end` (HHMMSS, both included)."""
        lines = []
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
                when = stamp if k < 12 or rng.random() < 0.5 else "%s%s" % (self.ymd, "085959")
                items.append("%s|%d|%d|0" % (when, ask, q))
                ask += self._step(ask)
            bid = price
            for k in range(LEVELS):
                if bid <= 0:
                    break
                q = rng.randrange(100, 30000)
                bid_total += q
                when = stamp if k < 12 or rng.random() < 0.5 else "%s%s" % (self.ymd, "085959")
                items.append("%s|%d|0|%d" % (when, bid, q))
                bid -= self._step(bid - 1) if bid > 1 else 1
            # Now and then no totals: the book sums its levels instead.
            if rng.random() < 0.1:
                ask_total = bid_total = 0
            lines.append("^".join(str(f) for f in (
                len(lines), stamp, 0, "H", price + self._step(price), ask_total, price, bid_total, ",".join(items))))
        return lines

    def ticks(self, start, end):
        """The trade lines from `start` to `end` (HHMMSS), from the open."""
        s = self.stock
        lines = []
        volume = 0
        walk = dict(self._prices(seconds(end)))
        high = low = open_ = None
        for t in range(self.OPEN, seconds(end) + 1, self.TICK_EVERY):
            price = walk[t - t % self.RECORD_EVERY]
            rng = random.Random("%s:tick:%d" % (self.seed, t))
            vol = rng.randrange(1, 500)
            volume += vol
            open_ = price if open_ is None else open_
            high = price if high is None else max(high, price)
            low = price if low is None else min(low, price)
            if t < seconds(start):
                continue
            change = price - s.base
            sign = 1 if price >= s.up_limit else 4 if price <= s.down_limit else 2 if change > 0 else 5 if change < 0 else 3
            rate = change * 100.0 / s.base if s.base else 0.0
            fields = ["%06d" % hhmmss(t), sign, change, "%.2f" % rate, price, "", open_, "", high, "", low,
                      rng.choice("+-"), vol, volume, 0, volume // 2, 0, volume - volume // 2, 0, "0.0", 0,
                      price + self._step(price), price, "", 0, s.code]
            lines.append("^".join(str(f) for f in fields))
        return lines

    def summary(self):
        """One point a minute from 08:30 to 15:30."""
        rng = random.Random(self.seed + ":summary")
        out = []
        for m in range(8 * 60 + 30, 15 * 60 + 31):
            ask = rng.randrange(10000, 900000)
            bid = max(1, int(ask * rng.uniform(0.2, 4.0)))
            out.append("%s%02d%02d00^%d^%d" % (self.ymd, m // 60, m % 60, ask, bid))
        return out


def first_chunk(mk, stock, ymd, end=93000):
    """DATA and CDATA of the day's first chunk: 08:00:00 to `end`."""
    day = ReplayDay(mk, stock, ymd)
    return "\r\n".join(day.records(80000, end)), "\r\n".join(day.ticks(80000, end))
