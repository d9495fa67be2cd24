"""One price path per stock and trading day for the local test peer: the
day's open, high, low, close and volume, its 390 minute candles, and the
trades inside each minute, all from the seed, the stock and the date. Every
answer the peer gives (quotes, ticks, minute and daily candles, the scans'
daily lines, the book's day prices, the replay's trades) is read from here,
so they agree with each other whenever and however often they are asked,
and a restarted peer serves the same day.

Standard library only. Times: seconds since midnight. Trades happen from
09:00:01 to 15:30:00; the minute candle stamped T holds the trades after T
up to and including T + 60 s (the 15:29 candle ends with the close at
15:30:00), as a chart folds live quotes.
"""

import datetime
import math
import random
import threading

OPEN = 9 * 3600
CLOSE = 15 * 3600 + 30 * 60
MINUTES = (CLOSE - OPEN) // 60  # 390 candles, 09:00 to 15:29
EPOCH = datetime.date(2000, 1, 3)  # a Monday: day numbers count weekdays from it
MASK = (1 << 64) - 1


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
    return max(step, int(price) // step * step)


def day_number(ymd):
    """The weekday count of YYYYMMDD since EPOCH."""
    d = datetime.date(int(ymd[:4]), int(ymd[4:6]), int(ymd[6:8]))
    weeks, rest = divmod((d - EPOCH).days, 7)
    return weeks * 5 + min(rest, 5)


def previous_weekday(ymd):
    d = datetime.date(int(ymd[:4]), int(ymd[4:6]), int(ymd[6:8])) - datetime.timedelta(days=1)
    while d.weekday() >= 5:
        d -= datetime.timedelta(days=1)
    return d.strftime("%Y%m%d")


def _mix(x):
    """splitmix64: a well-spread 64-bit value of x."""
    x = (x + 0x9E3779B97F4A7C15) & MASK
    x = ((x ^ (x >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    x = ((x ^ (x >> 27)) * 0x94D049BB133111EB) & MASK
    return x ^ (x >> 31)


def _key(*parts):
    h = 1469598103934665603
    for part in parts:
        for ch in str(part):
            h = ((h ^ ord(ch)) * 1099511628211) & MASK
        h = _mix(h)
    return h


class Rand:
    """A small seeded generator (faster to make than random.Random)."""

    def __init__(self, key):
        self.state = key & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        return _mix(self.state)

    def uniform(self):
        return (self.next() >> 11) / float(1 << 53)

    def below(self, n):
        return self.next() % n


def _unit(key, k):
    """A value in [-1, 1) for the knot k of a noise."""
    return (_mix(key ^ (k & MASK)) >> 11) / float(1 << 52) - 1.0


def _noise(key, x):
    """Smooth value noise in [-1, 1]."""
    k = math.floor(x)
    f = x - k
    f = f * f * (3 - 2 * f)
    return _unit(key, k) * (1 - f) + _unit(key, k + 1) * f


class Bar:
    """One day of one stock: the previous close, the limits and the day's
    candle (open, high, low, close, volume)."""

    __slots__ = ("ymd", "base", "up_limit", "down_limit", "open", "high", "low", "close", "volume")

    def __init__(self, ymd, base, up, down, o, h, lo, c, v):
        self.ymd, self.base, self.up_limit, self.down_limit = ymd, base, up, down
        self.open, self.high, self.low, self.close, self.volume = o, h, lo, c, v


class Minutes:
    """The 390 minute candles of a day with running totals, so that the
    state at any moment takes one minute's trades."""

    def __init__(self, bar, opens, highs, lows, closes, volumes, buys, counts):
        self.bar = bar
        self.opens, self.highs, self.lows, self.closes = opens, highs, lows, closes
        self.volumes, self.buys, self.counts = volumes, buys, counts
        self.cum_volume = [0]
        self.cum_buy = [0]
        self.run_high = []
        self.run_low = []
        hi, lo = 0, 0
        for j in range(MINUTES):
            self.cum_volume.append(self.cum_volume[-1] + volumes[j])
            self.cum_buy.append(self.cum_buy[-1] + buys[j])
            hi = max(hi, highs[j])
            lo = lows[j] if lo == 0 else min(lo, lows[j])
            self.run_high.append(hi)
            self.run_low.append(lo)


class State:
    """A stock at a moment of a day: what the quote line carries."""

    __slots__ = ("code", "market", "etf", "base", "up_limit", "down_limit", "price", "open", "high", "low",
                 "day_volume", "buy_volume", "sell_volume", "last_time", "last_volume", "last_side")

    def step(self):
        return tick_size(self.price, self.market, self.etf)


# What the paths have made, shared by every market of the process (the same
# seed, stock and day make the same values).
_LOCK = threading.Lock()
_MINUTES = {}  # (seed, code, ymd) -> Minutes, the newest last
_MINUTES_LIMIT = 1000
_TRADES = {}  # (seed, code, ymd, minute) -> trades
_TRADES_LIMIT = 20000
_BARS = {}  # (seed, code, ymd) -> Bar
_BARS_LIMIT = 200000


class PricePath:
    def __init__(self, seed):
        self.seed = seed
        self.lock = _LOCK
        self.cache = _MINUTES
        self.limit = _MINUTES_LIMIT
        self.trade_cache = _TRADES
        self.trade_limit = _TRADES_LIMIT

    # --- the day ---

    def _close(self, stock, n):
        key = _key("close", self.seed, stock.code)
        x = 0.22 * _noise(key, n / 60.0) + 0.08 * _noise(key ^ 1, n / 9.0) + 0.012 * _unit(key ^ 2, n)
        return align(stock.base * math.exp(x), stock.market, stock.etf)

    def bar(self, stock, ymd):
        """The whole day `ymd` (a weekday) of `stock`."""
        key = (self.seed, stock.code, ymd)
        got = _BARS.get(key)
        if got is None:
            got = self._make_bar(stock, ymd)
            with self.lock:
                if len(_BARS) >= _BARS_LIMIT:
                    _BARS.clear()
                _BARS[key] = got
        return got

    def _make_bar(self, stock, ymd):
        n = day_number(ymd)
        base = self._close(stock, n - 1)
        up = align(base * 13 // 10, stock.market, stock.etf)
        down = align(base * 7 // 10, stock.market, stock.etf)
        r = Rand(_key("bar", self.seed, stock.code, ymd))
        c = min(max(self._close(stock, n), down), up)
        o = min(max(align(base * (1 + 0.012 * (2 * r.uniform() - 1)), stock.market, stock.etf), down), up)
        h = min(max(o, c, align(max(o, c) * (1 + 0.025 * r.uniform()), stock.market, stock.etf)), up)
        lo = max(min(o, c, align(min(o, c) * (1 - 0.025 * r.uniform()), stock.market, stock.etf)), down)
        # The high and the low somewhere apart from the open and close when
        # the day has room for it, so the minutes have a shape.
        step = tick_size(h, stock.market, stock.etf)
        if h == max(o, c) and h + step <= up:
            h += step
        if lo == min(o, c) and lo - tick_size(lo - 1, stock.market, stock.etf) >= down:
            lo -= tick_size(lo - 1, stock.market, stock.etf)
        v = 100000 + r.below(2900000)
        return Bar(ymd, base, up, down, o, h, lo, c, v)

    def minutes(self, stock, ymd):
        key = (self.seed, stock.code, ymd)
        with self.lock:
            got = self.cache.pop(key, None)
            if got is not None:
                self.cache[key] = got
                return got
        got = self._make_minutes(stock, self.bar(stock, ymd))
        with self.lock:
            self.cache[key] = got
            while len(self.cache) > self.limit:
                self.cache.pop(next(iter(self.cache)))
        return got

    def _make_minutes(self, stock, bar):
        u = random.Random(_key("minutes", self.seed, stock.code, bar.ymd)).random
        m, etf = stock.market, stock.etf
        i_high = int(u() * MINUTES)
        i_low = int(u() * (MINUTES - 1))
        if i_low >= i_high:
            i_low += 1
        knots = sorted([(-1, bar.open), (i_high, bar.high), (i_low, bar.low), (MINUTES - 1, bar.close)])
        span = max(bar.high - bar.low, 1)
        wiggle = [2 * u() - 1 for _ in range(MINUTES // 7 + 2)]
        closes = []
        k = 0
        for j in range(MINUTES):
            while knots[k + 1][0] < j:
                k += 1
            (a, pa), (b, pb) = knots[k], knots[k + 1]
            value = pa + (pb - pa) * (j - a) / float(b - a) if b != a else pb
            x, f = divmod(j, 7)
            f = f / 7.0
            f = f * f * (3 - 2 * f)
            value += 0.35 * span * min(j - a, b - j, 25) / 25.0 * (wiggle[x] * (1 - f) + wiggle[x + 1] * f)
            if j == i_high:
                value = bar.high
            elif j == i_low:
                value = bar.low
            elif j == MINUTES - 1:
                value = bar.close
            value = min(max(value, bar.low), bar.high)
            closes.append(max(bar.low, min(bar.high, align(value, m, etf))))
        opens, highs, lows = [], [], []
        o = bar.open
        for j in range(MINUTES):
            c = closes[j]
            top, bottom = (o, c) if o > c else (c, o)
            h = bar.high if j == i_high else min(bar.high, top + tick_size(top, m, etf) * int(u() * 3))
            lo = bar.low if j == i_low else max(bar.low, bottom - tick_size(max(bottom - 1, 1), m, etf) * int(u() * 3))
            opens.append(o)
            highs.append(h)
            lows.append(lo)
            o = c
        # Volume: busier at the open and the close; the minutes sum to the day's.
        half = MINUTES / 2.0
        weights = [0.6 + u() + 1.2 * (abs(j - half) / half) ** 3 for j in range(MINUTES)]
        scale = bar.volume / sum(weights)
        volumes = [int(w * scale) for w in weights]
        for j in range(bar.volume - sum(volumes)):
            volumes[j % MINUTES] += 1
        if getattr(stock, "no_selling", False):
            buys = list(volumes)
        else:
            buys = [int(v * (0.3 + 0.4 * u())) for v in volumes]
        # A trade every three seconds or so, as a replayed day has them.
        counts = [min(v, 12 + int(u() * 17)) for v in volumes]
        return Minutes(bar, opens, highs, lows, closes, volumes, buys, counts)

    def trades(self, stock, ymd, j):
        """The trades of minute j (0 is 09:00): (seconds, price, volume,
        side) in time order; the first at the minute's open, the last at
        its close, its high and low among them."""
        key = (self.seed, stock.code, ymd, j)
        with self.lock:
            got = self.trade_cache.get(key)
        if got is None:
            got = self._make_trades(stock, ymd, j)
            with self.lock:
                if len(self.trade_cache) >= self.trade_limit:
                    self.trade_cache.clear()
                self.trade_cache[key] = got
        return got

    def _make_trades(self, stock, ymd, j):
        day = self.minutes(stock, ymd)
        n = day.counts[j]
        if n <= 0:
            return []
        r = Rand(_key("trades", self.seed, stock.code, ymd, j))
        start = OPEN + 60 * j
        seconds = sorted(_sample(r, 60, n))
        o, h, lo, c = day.opens[j], day.highs[j], day.lows[j], day.closes[j]
        prices = [None] * n
        prices[0], prices[-1] = o, c
        free = list(range(1, n - 1))
        for want in (h, lo):
            if want in (o, c) or not free:
                continue
            prices[free.pop(r.below(len(free)))] = want
        for i in range(n):
            if prices[i] is None:
                prices[i] = max(lo, min(h, align(lo + (h - lo) * r.uniform(), stock.market, stock.etf)))
        if h not in prices:
            prices[-2 if n > 1 else 0] = h
        if lo not in prices and n > 2:
            prices[1] = lo
        weights = [0.2 + r.uniform() for _ in range(n)]
        total = sum(weights)
        volume = day.volumes[j]
        vols = [max(1, int((volume - n) * w / total) + 1) for w in weights]
        vols[-1] += volume - sum(vols)
        no_selling = getattr(stock, "no_selling", False)
        return [(start + seconds[i], prices[i], vols[i], "+" if no_selling or r.below(2) == 0 else "-")
                for i in range(n)]

    def trades_between(self, stock, ymd, after, until):
        """Every trade of the day with a time in (after, until], in order."""
        out = []
        if until <= OPEN or after >= CLOSE:
            return out
        first = max(0, (max(after, OPEN) - OPEN) // 60 - 1)
        last = min(MINUTES - 1, (min(until, CLOSE) - OPEN - 1) // 60)
        for j in range(first, last + 1):
            out.extend(t for t in self.trades(stock, ymd, j) if after < t[0] <= until)
        return out

    def span(self, stock, ymd, a, b, secs):
        """Minutes a..b-1 of the day as far as `secs` has traded them:
        (open, high, low, close, volume, buy volume, the last trade of the
        minute being traded or None), or None before their first trade."""
        day = self.minutes(stock, ymd)
        full = min(b, max(a, (secs - OPEN) // 60)) if secs > OPEN else a
        o = h = lo = c = last = None
        v = buy = 0
        if full > a and a == 0:
            o, h, lo, c = day.opens[0], day.run_high[full - 1], day.run_low[full - 1], day.closes[full - 1]
            v, buy = day.cum_volume[full], day.cum_buy[full]
        elif full > a:
            o, h, lo, c = day.opens[a], max(day.highs[a:full]), min(day.lows[a:full]), day.closes[full - 1]
            v = day.cum_volume[full] - day.cum_volume[a]
            buy = day.cum_buy[full] - day.cum_buy[a]
        if full < b and secs > OPEN:
            part = 0
            for t in self.trades(stock, ymd, full):
                if t[0] > secs:
                    break
                if o is None:
                    o, h, lo = t[1], t[1], t[1]
                h, lo, c, last = max(h, t[1]), min(lo, t[1]), t[1], t
                part += t[2]
            v += part
            if day.volumes[full]:
                buy += day.buys[full] * part // day.volumes[full]
        if o is None:
            return None
        return o, h, lo, c, v, buy, last

    def state(self, stock, ymd, secs):
        """`stock` on day `ymd` at `secs`: the day so far."""
        bar = self.minutes(stock, ymd).bar
        s = State()
        s.code, s.market, s.etf = stock.code, stock.market, stock.etf
        s.base, s.up_limit, s.down_limit = bar.base, bar.up_limit, bar.down_limit
        s.price, s.open, s.high, s.low = bar.base, 0, 0, 0
        s.day_volume = s.buy_volume = s.sell_volume = 0
        s.last_time, s.last_volume, s.last_side = None, 0, "+"
        got = self.span(stock, ymd, 0, MINUTES, secs)
        if got is None:
            return s  # before the day's first trade
        s.open, s.high, s.low, s.price, s.day_volume, s.buy_volume, last = got
        if last is None:
            # No trade yet in the minute being traded: the one before's last.
            j = min(MINUTES, (min(secs, CLOSE) - OPEN) // 60) - 1
            done = self.trades(stock, ymd, j)
            last = done[-1] if done else None
        s.sell_volume = 0 if getattr(stock, "no_selling", False) else s.day_volume - s.buy_volume
        if last is not None:
            s.last_time, s.last_volume, s.last_side = last[0], last[2], last[3]
        return s

    def candles(self, stock, ymd, minutes, secs):
        """The candles of `minutes` minutes of day `ymd` that have a trade
        at or before `secs`: (HHMMSS of the start, open, high, low, close,
        volume), oldest first."""
        out = []
        for k in range(-(-MINUTES // minutes)):
            a, b = k * minutes, min(MINUTES, (k + 1) * minutes)
            got = self.span(stock, ymd, a, b, secs)
            if got is None:
                break
            hh, mm = divmod(9 * 60 + a, 60)
            out.append((hh * 10000 + mm * 100,) + got[:5])
        return out


def _sample(r, n, k):
    """k distinct values of 1..n."""
    pool = list(range(1, n + 1))
    for i in range(k):
        j = i + r.below(n - i)
        pool[i], pool[j] = pool[j], pool[i]
    return pool[:k]
