"""The data server of the local test peer: the one TCP session of the client.

Standard library only. Every message is one packet text in UTF-8 followed by
one NUL byte. The server accepts a connection, checks the opening packet
(exactly <PKT><GBN>1</GBN><ID>id</ID><VER>2</VER></PKT>), answers code 1
(server time, market state, groups, alarms, closing list and the encoded
memo), then sends the encoded stock master (3002) and the business dates
(3012; with the holiday option they end before the login's date); with
master_first the master goes before the code 1 answer instead. It
answers scan requests (3014, each search kind) with one result
packet per stock and the end marker, stock selections (3003) with the
snapshot (the day's last 50 trades in CMAP), then the stock's memo (3013)
and the day's minute totals (3015, one line a minute up to the minute
before the peer's clock, so the first
book push adds a minute), chart requests (3011) with encoded candles, replay
summary requests (3001 TYPE "TOT") with the day's minutes of replay_day.py
(and, for a day other than the business date, the stock's master as 3018),
replay chunk requests (3001 TYPE "HOGA") with the day's records and trades
(replay_chunks.py),
and streams real-time pushes (2002; kind "ymd" sends 3024 heat updates, DATA
lines code|YUL_YMD; kind "noise" sends what reaches the order book but
changes nothing: "JHO", "UHO" and "YK", "hoga" in other letter cases, other
stocks' books) at a chosen rate. With odd_books some of the selected stock's
book lines are shorter than 20 characters or carry quantities near the
32-bit limit.
The connection's log keeps every request, and the time, price and trade
volume of every price push sent at a rate ("trades": lists [code, HHMMSS,
price, volume], the latest TRADE_LOG_LIMIT; the trade's own time).

Time: one session clock (session_clock.py) over the wall clock in Seoul, or
over a scenario wall (--clock HHMMSS, --clock-rate) that starts at that time
of day when the peer starts and runs at that many seconds per second. Inside
trading hours the session clock is the wall; outside them the peer plays a
session of its own from 10:00 (--after-hours session, the default, which
plays on across the open to 09:30) or keeps the wall with the market closed
(--after-hours closed). The clock's day is
the market's business day (a weekend's is the Friday before) and moves on at
midnight: a running session then pushes the new day's master and dates. The
clock stamps the login's and the minute events' server time and the scans
(on a day without trading, the business day's close), gives the market state
of the login and of the "JIF" pushes (a push of its own on each change),
ends the minute charts at its minute (before the day's first trade with the
day before) and the minute totals at the minute before it.

One market day: every price the server sends follows the day's price path
of the stock (price_path.py): the quotes and the snapshot's trades (each
stamped with its trade's time), the minute, daily, weekly and monthly
candles, the scans' daily lines, the book and its history, the replay's
records and ticks (a day still being traded up to the clock). While the
clock says closed nothing of the market is pushed (trades, quotes, books,
indices, heat values), only the market state. The selected stock's every
trade is pushed, one push each, as the clock passes it (its charts and tick
list are built from them); other stocks' pushes carry their newest trade.

Stale minute charts (--stale-minutes N): the first N minute-chart requests of
each connection are answered with candles that end on the business day before
(a whole day, to 15:29), as a server whose minute data lags does.

Misbehaviour, on chosen connections (numbered from 1):
  close-mid-packet   after the login answers, half a packet, then the close
  garbage            after the login answers, 4 KiB of random bytes closed by
                     a packet end (one junk packet; the stream goes on)
  huge               after the login answers, one packet of 17 MiB
  stall              read the opening packet and never answer
  vanish             read the opening packet, then drop the connection without
                     a word (no FIN, no RST: TCP repair mode, as a machine
                     that restarted has forgotten it); only a packet from the
                     client, a keepalive probe for one, finds out. Needs
                     CAP_NET_ADMIN; without it the session stalls instead and
                     its log says "vanished": false
  refuse             answer code 1 with RTN "NO"
  flood              after the login answers, --flood-count stock master
                     packets (3002, each with SEQ 0, 1, ... and about 80 KB of
                     encoded master lines) as fast as the client takes them;
                     the session log counts in "blocked" the sends that found
                     the socket full, and in "flooded" the packets sent

Hostile inputs, as a faulty server or a real exchange day can send them
(--misbehave-size N replaces the default size given in brackets). On these
connections the requests are logged as they arrive and answered by a thread
of their own, so a request shows in the log while a large answer is still
being sent. The log's "misbehaved" counts what was sent of the input (bombs,
masters, scans: the packets; post-flood: the pushes).
  chart-bomb         every chart reply (3011) carries DATA that decodes to
                     [3,000,000] copies of one short candle line (about
                     200 KB on the wire)
  replay-bomb        the first replay chunk asked over the session (3001
                     TYPE "HOGA") is answered with the request's IX and an
                     encoded DATA (ZIP "YES") of [33,500,000] one-character
                     records (about 85 KB); later chunks are the day's own
  big-master         the login's master is the market's; once the program
                     asks its first scan (so its login is handled), a second
                     master (3002) of [250,000] entries follows, the market's
                     stocks among them, the names in descending order (about
                     3 MB), before the scan's answer
  big-scan           every scan is answered with [100,000] result records,
                     50 daily lines each (--daily-lines): the market's stocks
                     first, then made-up codes
  market-scan        the same with [3,000] records: a whole-market scan
  post-flood         once a stock is selected (3003 answered), its order-book
                     and price pushes (2002 "HOGA" and "CPRC", alternating)
                     as fast as the socket takes them; [0] pushes: until the
                     connection ends
"""

import base64
import queue
import random
import re
import select
import socket
import threading
import time
import zlib

import market as market_mod
import replay_chunks
import replay_day
import session_clock

OPENING = re.compile(r"^<PKT><GBN>1</GBN><ID>([^<]*)</ID><VER>2</VER></PKT>$")
MODES = ("close-mid-packet", "garbage", "huge", "stall", "vanish", "refuse", "flood",
         "chart-bomb", "replay-bomb", "big-master", "big-scan", "market-scan", "post-flood")
# The hostile inputs and their default sizes (see above).
HOSTILE_SIZES = {"chart-bomb": 3000000, "replay-bomb": 33500000, "big-master": 250000, "big-scan": 100000,
                 "market-scan": 3000, "post-flood": 0}
TCP_REPAIR = getattr(socket, "TCP_REPAIR", 19)
FLOOD_DATA_CHARS = 80000
CHART_SHAPES = ("normal", "empty", "short", "huge")
PUSH_KINDS = ("cprc", "hoga", "jisu", "jif", "ymd", "noise")
TRADE_LOG_LIMIT = 100000
CLOSE_SECS = 15 * 3600 + 30 * 60
RECENT_TRADES = 50  # trades of a snapshot (CMAP): the tick list's length


def encode(text):
    """The server's payload encoding: base64 of zlib-deflated UTF-8."""
    return base64.b64encode(zlib.compress(text.encode("utf-8"))).decode("ascii")


def encode_repeated(unit, count):
    """encode(unit * count) without holding the expanded text: a bomb's
    payload. Cached, as a bomb is sent again and again."""
    key = (unit, count)
    if key not in _REPEATED:
        raw = unit.encode("utf-8")
        z = zlib.compressobj()
        out = []
        block = raw * max(1, (1 << 20) // len(raw))
        per_block = (1 << 20) // len(raw) or 1
        left = count
        while left > 0:
            n = min(left, per_block)
            out.append(z.compress(block if n == per_block else raw * n))
            left -= n
        out.append(z.flush())
        _REPEATED.clear()
        _REPEATED[key] = base64.b64encode(b"".join(out)).decode("ascii")
    return _REPEATED[key]


_REPEATED = {}


def packet(code, *pairs):
    body = "".join("<%s>%s</%s>" % (t, v, t) for t, v in pairs)
    return "<PKT><GBN>%d</GBN>%s</PKT>" % (code, body)


def wire(text):
    return text.encode("utf-8") + b"\0"


def value(text, tag, default=""):
    a = text.find("<%s>" % tag)
    if a < 0:
        return default
    start = a + len(tag) + 2
    b = text.find("</%s>" % tag)
    if b < 0:
        return default
    return text[start:b] if b >= start else ""


def made_up_codes(mk, count):
    """`count` six-digit codes of no stock of the market, ascending, for
    inputs larger than the market."""
    out = []
    n = 0
    while len(out) < count and n < 1000000:
        code = "%06d" % n
        if code not in mk.by_code:
            out.append(code)
        n += 1
    return out


def int_value(text, tag, default=0):
    m = re.match(r"\s*([+-]?\d+)", value(text, tag, str(default)).replace(",", ""))
    return int(m.group(1)) if m else 0


class Options:
    def __init__(self, seed=1, stocks=300, date=None, push_rate=0.0, push_count=0,
                 push_kinds=PUSH_KINDS, misbehave=None, misbehave_on=(1,), verbose=False,
                 push_after_scan=False, flood_count=1000, daily_lines=50, chart_shape="normal",
                 scan_size=0, odd_books=False, push_after_select=False, clock=None, clock_rate=1.0,
                 stale_minutes=0, holiday=False, odd_names=False, master_first=False, misbehave_size=0,
                 after_hours="session", wall=None):
        self.seed = seed
        self.misbehave_size = misbehave_size
        self.daily_lines = daily_lines  # DAY50 lines per result, at most 60
        self.stocks = stocks
        self.date = date
        self.push_rate = push_rate  # pushes per second; < 0: as fast as possible
        self.push_count = push_count  # 0: no limit
        self.push_kinds = tuple(push_kinds)
        self.push_after_scan = push_after_scan  # pushes start once a scan was answered
        self.push_after_select = push_after_select  # ... once a stock's snapshot was sent
        self.scan_size = scan_size  # > 0: every scan finds this many stocks
        self.misbehave = misbehave
        self.misbehave_on = tuple(misbehave_on)
        self.verbose = verbose
        self.chart_shape = chart_shape  # chart replies: normal, empty, short or huge
        self.flood_count = flood_count
        self.clock = clock  # scenario wall start "HHMMSS", or None for the machine's time
        self.clock_rate = clock_rate
        self.after_hours = after_hours  # outside trading hours: "session" or "closed"
        self.wall = wall  # a function giving seconds since 1970, in place of the scenario wall
        self.stale_minutes = stale_minutes
        self.odd_books = odd_books  # some short book lines, some near-limit quantities
        self.holiday = holiday  # the login's day is no trading day: the dates (3012) end before it
        self.odd_names = odd_names  # some names in mixed-case ASCII, with leading digits, or shared
        self.master_first = master_first  # the stock master (3002) goes before the login answer (1)


class Session:
    def __init__(self, server, conn, number):
        self.server = server
        self.conn = conn
        self.number = number
        self.opts = server.opts
        self.market = server.market
        self.wlock = threading.Lock()
        self.alive = True
        self.selected = None
        self.last_scan = []
        self.mode = self.opts.misbehave if number in self.opts.misbehave_on else None
        self.clock = server.clock
        self.stale_left = self.opts.stale_minutes
        self.last_trades = []  # [code, HHMMSS, price, volume] of the trades the last push sent
        self.pushed = {}  # code -> seconds of the stock's last trade pushed, on self.pushed_day
        self.pushed_day = None
        self.pushed_from = 0
        self.log = {"number": number, "opening": None, "requests": [], "mode": self.mode, "pushes": 0, "trades": [],
                    "blocked": 0, "flooded": 0}
        self.hostile = self.mode in HOSTILE_SIZES
        if self.hostile:
            self.size = self.opts.misbehave_size or HOSTILE_SIZES[self.mode]
            self.log["misbehaved"] = 0
        self.replay_bombed = False
        self.big_master_sent = False
        self.rng = random.Random("session:%s:%s" % (self.opts.seed, number))
        self.scanned = threading.Event()
        self.snapshot_sent = threading.Event()

    # --- plumbing ---

    def send(self, data):
        with self.wlock:
            try:
                self.conn.sendall(data)
            except OSError:
                self.alive = False
                raise

    def packets(self):
        buf = b""
        while self.alive:
            try:
                chunk = self.conn.recv(65536)
            except OSError:
                return
            if not chunk:
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                if raw:
                    yield raw

    def vanish(self):
        """Forgets the connection without telling the client."""
        try:
            self.conn.setsockopt(socket.IPPROTO_TCP, TCP_REPAIR, 1)
        except OSError:
            return False
        self.alive = False
        self.conn.close()
        return True

    def stamp(self):
        return self.clock.stamp()

    def hhmmss(self):
        return self.clock.hhmmss()

    # --- the market's day on the clock ---

    def day(self):
        """The business day now (YYYYMMDD)."""
        return self.clock.business_day()

    def traded(self, ymd=None):
        """How far the business day has traded: seconds of its day."""
        return self.clock.traded_until(ymd or self.day())

    def market_secs(self, ymd=None):
        """The market's moment on the business day: the clock while it is
        that day (to the close), the close once the day is over."""
        return min(self.traded(ymd), CLOSE_SECS)

    def state(self, s, ymd=None, secs=None):
        ymd = ymd or self.day()
        return self.market.state(s, ymd, self.traded(ymd) if secs is None else secs)

    def quote_line(self, s, ymd=None):
        """The stock's quote now, stamped with its last trade's time (the
        market's moment before the first)."""
        ymd = ymd or self.day()
        q = self.state(s, ymd)
        t = q.last_time if q.last_time is not None else self.market_secs(ymd)
        return market_mod.quote_line(q, market_mod.hhmmss(t))

    def trade_line(self, s, ymd, trade):
        """A trade (seconds, price, volume, side) as its quote line."""
        q = self.market.state(s, ymd, trade[0])
        return market_mod.quote_line(q, market_mod.hhmmss(trade[0]), trade[2], trade[3])

    def book_line(self, s, ymd=None):
        ymd = ymd or self.day()
        secs = self.market_secs(ymd)
        return market_mod.book_line(self.market.state(s, ymd, secs), market_mod.hhmmss(secs), self.rng)

    # --- the session ---

    def run(self):
        try:
            self._run()
        except OSError:
            pass
        finally:
            self.alive = False
            try:
                self.conn.close()
            except OSError:
                pass

    def _run(self):
        it = self.packets()
        first = next(it, None)
        if first is None:
            return
        self.log["opening"] = first.decode("utf-8", "replace")
        m = OPENING.match(self.log["opening"])
        if self.mode == "vanish":
            self.log["vanished"] = self.vanish()
            if self.log["vanished"]:
                return
        if self.mode in ("stall", "vanish"):
            for _ in it:
                pass
            return
        if not m or not m.group(1) or self.mode == "refuse":
            self.send(wire(packet(1, ("RTN", "NO"))))
            return
        self.send_login()
        if self.mode == "close-mid-packet":
            data = wire(self.result_packet(self.market.stocks[0], 3007))
            self.send(data[: len(data) // 2])
            self.conn.shutdown(socket.SHUT_RDWR)
            return
        if self.mode == "garbage":
            self.send(bytes(self.rng.randrange(256) for _ in range(4096)) + b"</PKT>\0")
        if self.mode == "huge":
            self.send(wire(packet(3002, ("DATA", "x" * (17 << 20)))))
        if self.mode == "flood":
            threading.Thread(target=self.flood, daemon=True).start()
        if self.mode == "post-flood":
            threading.Thread(target=self.post_flood, daemon=True).start()
        if self.opts.push_rate != 0:
            threading.Thread(target=self.push_loop, daemon=True).start()
        if self.hostile:
            self.serve_apart(it)
            return
        for raw in it:
            self.handle(raw.decode("utf-8", "replace"))

    def serve_apart(self, it):
        """Logs each request as it arrives and answers it on a thread of its
        own, in order: a large answer still being sent does not hide the
        requests that came after it."""
        pending = queue.Queue()

        def answer():
            while True:
                text = pending.get()
                if text is None:
                    return
                try:
                    self.handle(text, logged=True)
                except OSError:
                    return

        worker = threading.Thread(target=answer, daemon=True)
        worker.start()
        for raw in it:
            text = raw.decode("utf-8", "replace")
            self.log["requests"].append(text)
            pending.put(text)
        pending.put(None)

    def send_login(self):
        day = self.day()
        v = self.market.login_values(day)
        master = encode(self.market.master_lines(day))
        if self.opts.master_first:
            self.send(wire(packet(3002, ("DATA", master))))
        self.send(wire(packet(
            1, ("RTN", "OK"), ("DT", self.stamp()), ("JIF", "1|%d\n2|0\n" % self.clock.market_state()),
            ("MYS", v["MYS"]),
            ("ALM", v["ALM"]), ("JONGA", v["JONGA"]), ("MEMO", encode(v["MEMO"])))))
        if not self.opts.master_first:
            self.send(wire(packet(3002, ("DATA", master))))
        self.send(wire(packet(3012, ("DATA", self.dates_text()))))

    def dates(self):
        """The business dates (3012), the business day first; with the
        holiday option the dates before the clock's day."""
        day = self.day()
        if not self.opts.holiday:
            return self.market.dates(day)
        today = self.clock.now().strftime("%Y%m%d")
        return [d for d in market_mod.weekdays_before(day, 61) if d < today][:60]

    def dates_text(self):
        return "\n".join(self.dates())

    def big_master(self):
        """The encoded big master: the market's stocks and then made-up ones
        up to the size, every name before the one after it in descending
        order, as the worst case of a sorted insert. The made-up entries
        carry only code, name, market and base price, so a large master
        stays under the decoder's own cap on decoded text."""
        stocks = self.market.stocks
        codes = made_up_codes(self.market, max(0, self.size - len(stocks)))
        lines = []
        for n in range(min(self.size, len(stocks) + len(codes))):
            name = "종목%07d" % (self.size - n)
            if n < len(stocks):
                s = stocks[n]
                lines.append(s.master_text().replace("<HNAME>%s</HNAME>" % s.name, "<HNAME>%s</HNAME>" % name))
            else:
                lines.append("<PKT><GBN>3002</GBN><SHCODE>%s</SHCODE><HNAME>%s</HNAME><MARKET>%d</MARKET>"
                             "<KPRC>%d</KPRC></PKT>" % (codes[n - len(stocks)], name, 1 + n % 2, 1000 + n % 5000 * 5))
        return encode("\n".join(lines))

    def handle(self, text, logged=False):
        code = int_value(text, "GBN")
        if not logged:
            self.log["requests"].append(text)
        if self.opts.verbose:
            print("peer data: %s" % text[:200], flush=True)
        if code == 3014 and self.mode == "big-master" and not self.big_master_sent:
            self.big_master_sent = True
            self.send(wire(packet(3002, ("DATA", self.big_master()))))
            self.log["misbehaved"] += 1
        if code == 3014:
            self.answer_scan(text)
        elif code == 3003:
            self.answer_snapshot(text)
        elif code == 3011:
            self.answer_chart(text)
        elif code == 3001 and value(text, "TYPE") == "TOT":
            self.answer_replay_summary(text)
        elif code == 3001 and value(text, "TYPE") == "HOGA":
            if self.mode == "replay-bomb" and not self.replay_bombed:
                self.replay_bombed = True
                self.send_replay_bomb(text)
                return
            self.send(wire(self.server.chunks.answer(text)))

    # --- answers ---

    def scan_stamp(self):
        """When a scan is taken: the clock on the business day; on a day
        without trading, the business day's close."""
        day = self.day()
        if self.clock.now().strftime("%Y%m%d") == day:
            return self.stamp()
        return "%s%06d" % (day, market_mod.hhmmss(CLOSE_SECS))

    def result_packet(self, s, kind, stamp=None):
        mk = self.market
        day = self.day()
        q = self.state(s, day)
        capture = market_mod.align(q.base + s.step() * self.rng.randrange(-5, 6), s.market, s.etf)
        if s.code in mk.near_capture:
            capture = q.price
        stamp = stamp or self.scan_stamp()
        soc = self.rng.randrange(0, 3)
        btot, stot = mk.totals(s, self.rng.randrange(1000, 900000), self.rng.randrange(1000, 900000))
        dates = mk.dates(day)
        return packet(
            kind, ("SHCODE", s.code), ("HNAME", s.name), ("MARKET", s.market),
            ("CPKT", self.quote_line(s, day)), ("DT", stamp), ("PRC", capture),
            ("YUL_YMD", mk.heat(s)), ("REGDT", stamp[:8]), ("ST_YMD", dates[5]),
            ("ED_YMD", dates[0]), ("SOC", soc),
            ("DAY50", mk.daily_lines(s, day, self.traded(day), self.opts.daily_lines)),
            ("BTOT", btot), ("STOT", stot))

    def answer_scan(self, text):
        kind = int_value(text, "IDX")
        htime = value(text, "HTIME")
        stamp = htime if (kind == 3016 and len(htime) >= 12) else self.scan_stamp()
        if self.mode in ("big-scan", "market-scan"):
            self.answer_big_scan(kind, stamp)
            self.scanned.set()
            return
        found = self.market.scan(kind, int_value(text, "MARKET"), htime)
        self.last_scan = found
        out = [wire(self.result_packet(s, kind, stamp)) for s in found]
        out.append(wire(packet(3014, ("END", 1), ("DT", stamp))))
        self.send(b"".join(out))
        self.scanned.set()

    def answer_big_scan(self, kind, stamp):
        """`size` result records: the market's stocks, then made-up codes
        on the same stocks' records, sent in writes of a few MB."""
        stocks = self.market.stocks
        self.last_scan = stocks[:self.size]
        texts = [self.result_packet(s, kind, stamp) for s in stocks[:self.size]]
        codes = made_up_codes(self.market, max(0, self.size - len(texts)))
        out = []
        for n in range(min(self.size, len(texts) + len(codes))):
            if n < len(texts):
                out.append(wire(texts[n]))
            else:
                s = stocks[n % len(stocks)]
                code = codes[n - len(texts)]
                out.append(wire(texts[n % len(texts)].replace("<SHCODE>%s</SHCODE>" % s.code,
                                                              "<SHCODE>%s</SHCODE>" % code)
                                .replace("|%s</CPKT>" % s.code, "|%s</CPKT>" % code)))
            if len(out) >= 1000:
                self.send(b"".join(out))
                out = []
        out.append(wire(packet(3014, ("END", 1), ("DT", stamp))))
        self.send(b"".join(out))
        self.log["misbehaved"] += 1

    def answer_snapshot(self, text):
        s = self.market.by_code.get(value(text, "SHCODE"))
        if s is None:
            return
        self.selected = s
        day = self.day()
        secs = self.traded(day)
        # The stock's trades are pushed from here on, each one.
        self.start_pushes(day)
        self.pushed[s.code] = secs
        trades = "\n".join(self.trade_line(s, day, t)
                           for t in self.market.recent_trades(s, day, secs, RECENT_TRADES))
        memos = self.market.login_values(day)["memos"]
        self.send(b"".join([
            wire(packet(3003, ("SHCODE", s.code), ("CPKT", self.quote_line(s, day)),
                        ("HMAP", self.market.history_lines(s, day, secs, self.rng)), ("HPKT", self.book_line(s, day)),
                        ("CMAP", trades))),
            wire(packet(3013, ("SHCODE", s.code), ("DATA", memos.get(s.code, "%s 메모: 거래량 100%% 증가" % s.name)))),
            wire(packet(3015, ("DATA", self.minute_lines(s)))),
        ]))
        self.snapshot_sent.set()

    def trading_minute(self):
        """The minute of the business day the clock has reached; the whole
        day once that day is past (on a day without trading)."""
        return self.clock.minute_on(self.day())

    def minute_lines(self, s):
        """STAMP|TOTASK|TOTBID a minute of the business date, from 09:00 (or
        an hour back when the clock is earlier) to the minute before the
        clock, at most to 15:30."""
        day = self.day()
        minute = self.trading_minute()
        last = min(minute - 1, 15 * 60 + 30)
        first = 9 * 60 if last >= 9 * 60 else max(0, last - 59)
        rng = random.Random("minutes:%s:%s:%s" % (self.opts.seed, s.code, day))
        lines = []
        for m in range(first, last + 1):
            ask, bid = rng.randrange(1000, 900000), rng.randrange(1000, 900000)
            lines.append("%s%02d%02d00|%d|%d" % (day, m // 60, m % 60, ask, bid))
        return "\n".join(lines)

    def book_push_line(self, s, t):
        line = self.book_line(s)
        if self.opts.odd_books:
            roll = self.rng.random()
            if roll < 0.1:
                return "%06d|%d" % (t, s.price)  # under 20 characters: ignored
            if roll < 0.2:
                f = line.split("|")
                for k in range(10):
                    f[3 + 4 * k] = str(2147483000 + self.rng.randrange(0, 647))
                    f[4 + 4 * k] = str(2147483000 + self.rng.randrange(0, 647))
                f[41] = f[42] = "42949672950"  # totals beyond 32 bits
                return "|".join(f)
        return line

    def answer_chart(self, text):
        s = self.market.by_code.get(value(text, "STKCD"))
        if s is None:
            return
        period = value(text, "TM", "D")
        count = max(1, min(int_value(text, "CNT", 400) or 400, 2000))
        day = self.day()
        newest_day = None
        if period.startswith("m") and self.stale_left > 0:
            self.stale_left -= 1
            newest_day = market_mod.price_path.previous_weekday(day)
        # Before the day's first trade the day has no candles yet: the
        # minute candles end with the day before.
        lines = self.market.chart_lines(s, period, count, self.opts.chart_shape, day, self.traded(day), newest_day)
        data = encode(lines)
        if self.mode == "chart-bomb":
            # One short flat candle over and over: the most lines a few
            # hundred KB can carry.
            data = encode_repeated("%s|0|5|5|5|5|1\n" % day, self.size)
        self.send(wire(packet(
            3011, ("STKCD", s.code), ("TM", period), ("CHART_ID", int_value(text, "CHART_ID")),
            ("DATA", data), ("CPKT", self.quote_line(s, day)))))
        if self.mode == "chart-bomb":
            self.log["misbehaved"] += 1

    def answer_replay_summary(self, text):
        """A replay day's per-minute summary (TYPE "TOT"), as far as the
        day has gone; for a day other than the business date, the stock's
        master of that day follows as 3018."""
        code = value(text, "SHCODE")
        ymd = value(text, "YMD")
        s = self.market.by_code.get(code)
        lines = []
        if s is not None and replay_day.is_day(ymd):
            lines = replay_day.ReplayDay(self.market, s, ymd, self.clock.traded_until(ymd)).summary()
        memo = "%s %s 복기" % (s.name, ymd) if s is not None else ""
        self.send(wire(packet(
            3001, ("SHCODE", code), ("MARKET", value(text, "MARKET")), ("YMD", ymd), ("TYPE", "TOT"),
            ("SOC", memo), ("ZIP", "NO"), ("DATA", "\r\n".join(lines)))))
        if s is not None and ymd != self.day():
            bar = self.market.path.bar(s, ymd) if replay_day.is_day(ymd) else None
            self.send(wire(s.master_text(bar).replace("<GBN>3002</GBN>", "<GBN>3018</GBN>")))

    def send_replay_bomb(self, text):
        """A chunk of the request's stock and IX whose DATA decodes to
        `size` records of one character each."""
        self.send(wire(
            "<PKT><GBN>3001</GBN><SHCODE>%s</SHCODE><MARKET>%s</MARKET><YMD>%s</YMD><HTIME>%s</HTIME>"
            "<TYPE>HOGA</TYPE><IX>%s</IX><ZIP>YES</ZIP><DATA>%s</DATA><CDATA>%s</CDATA></PKT>" % (
                value(text, "SHCODE"), value(text, "MARKET"), value(text, "YMD"), value(text, "HTIME"),
                value(text, "IX") or "1", encode_repeated("1\n", self.size), encode(""))))
        self.log["misbehaved"] += 1

    def post_flood(self):
        """The selected stock's book and price pushes, alternating, in large
        writes as fast as the client reads them (a write blocks while its
        socket is full)."""
        while self.alive and not self.snapshot_sent.wait(0.1):
            pass
        s = self.selected
        if s is None:
            return
        # The stock as it stands, over and over: a flood changes no price.
        day = self.day()
        quote = self.quote_line(s, day)
        pool = []
        for n in range(2048):
            if n % 2 == 0:
                pool.append(wire(packet(2002, ("RES", "HOGA"), ("STKCD", s.code), ("DATA", self.book_line(s, day)))))
            else:
                btot, stot = self.market.totals(s, self.rng.randrange(1000, 900000), self.rng.randrange(1000, 900000))
                pool.append(wire(packet(2002, ("RES", "CPRC"), ("STKCD", s.code), ("DATA", quote),
                                        ("BTOT", btot), ("STOT", stot))))
        sent = 0
        try:
            while self.alive and (self.size == 0 or sent < self.size):
                n = len(pool) if self.size == 0 else min(len(pool), self.size - sent)
                if not select.select([], [self.conn], [], 0)[1]:
                    self.log["blocked"] += 1
                self.send(b"".join(pool[:n]))
                sent += n
                self.log["misbehaved"] = sent
        except OSError:
            pass

    def flood_data(self):
        """Encoded master lines, at least FLOOD_DATA_CHARS long: the same
        stocks over and over with changing numbers, so they compress only
        moderately."""
        count = 256
        while True:
            stocks = self.market.stocks
            text = encode("\n".join(stocks[n % len(stocks)].master_text().replace("</PKT>", "<N>%d</N></PKT>" % n)
                                    for n in range(count)))
            if len(text) >= FLOOD_DATA_CHARS:
                return text
            count = count * 5 // 4

    def flood(self):
        data = self.flood_data()
        try:
            for seq in range(self.opts.flood_count):
                if not self.alive:
                    return
                out = wire(packet(3002, ("SEQ", seq), ("DATA", data)))
                # A full socket means the client has stopped taking bytes.
                if not select.select([], [self.conn], [], 0)[1]:
                    self.log["blocked"] += 1
                self.send(out)
                self.log["flooded"] = seq + 1
        except OSError:
            pass

    # --- real-time pushes ---

    def start_pushes(self, day):
        """Trades are pushed from the moment a session starts on a day: a
        new day (at midnight) starts over."""
        if self.pushed_day != day:
            self.pushed_day = day
            self.pushed = {}
            self.pushed_from = self.traded(day)

    def trade_push(self, s, day, trade):
        btot, stot = self.market.totals(s, self.rng.randrange(1000, 900000), self.rng.randrange(1000, 900000))
        self.last_trades.append([s.code, "%06d" % market_mod.hhmmss(trade[0]), trade[1], trade[2]])
        return packet(2002, ("RES", "CPRC"), ("STKCD", s.code), ("DATA", self.trade_line(s, day, trade)),
                      ("BTOT", btot), ("STOT", stot))

    def price_pushes(self, pick):
        """The price pushes of a stock: for the selected stock (whose charts
        and tick list the client builds from them) every trade since its
        last push, one push each; for another stock its newest trade, when
        it has not been pushed yet. Nothing new: another stock, or nothing."""
        mk = self.market
        day = self.day()
        self.start_pushes(day)
        secs = self.traded(day)
        for tries in range(4):
            s = pick() if tries == 0 else self.rng.choice(mk.stocks)
            since = self.pushed.get(s.code, self.pushed_from)
            if self.selected is not None and s.code == self.selected.code:
                trades = mk.path.trades_between(s, day, since, secs)
            else:
                last = mk.recent_trades(s, day, secs, 1)
                trades = [t for t in last if t[0] > since]
            if trades:
                self.pushed[s.code] = trades[-1][0]
                return [self.trade_push(s, day, t) for t in trades]
        return []

    def one_push(self):
        """The packets of one push, as texts (none while the market is
        closed, except the market state)."""
        mk = self.market
        kinds = self.opts.push_kinds
        kind = self.rng.choice(kinds)
        if kind == "hoga" and self.selected is None:
            kind = "cprc" if "cprc" in kinds else kind
        if kind == "jif":
            return [self.state_push()]
        if not self.clock.is_open():
            return []
        t = self.hhmmss()
        if kind == "hoga" and self.selected is not None:
            s = self.selected
            return [packet(2002, ("RES", "HOGA"), ("STKCD", s.code), ("DATA", self.book_push_line(s, t)))]
        if kind == "noise":
            other = self.rng.choice(mk.stocks)
            if self.selected is None or self.rng.random() < 0.4:
                if self.selected is not None and other.code == self.selected.code:
                    other = mk.stocks[(mk.stocks.index(other) + 1) % len(mk.stocks)]
                return [packet(2002, ("RES", "HOGA"), ("STKCD", other.code), ("DATA", self.book_line(other)))]
            s = self.selected
            res = self.rng.choice(("JHO", "UHO", "YK", "hoga", "Hoga", "hOGA"))
            return [packet(2002, ("RES", res), ("STKCD", s.code), ("DATA", self.book_line(s)))]
        if kind == "jisu":
            code = self.rng.choice(sorted(mk.indices))
            return [packet(2002, ("RES", "JISU"), ("UPCODE", code), ("DATA", "%06d|%.2f" % (t, mk.move_index(code))))]
        if kind == "ymd":
            pool = self.last_scan or mk.stocks
            lines = ["%s|%s" % (s.code, mk.heat(s, self.rng)) for s in self.rng.sample(pool, min(3, len(pool)))]
            return [packet(3024, ("DATA", "\n".join(lines)))]

        def pick():
            pool = self.last_scan if self.last_scan and self.rng.random() < 0.7 else mk.stocks
            if self.selected is not None and self.rng.random() < 0.2:
                return self.selected
            return self.rng.choice(pool)
        return self.price_pushes(pick)

    def state_push(self):
        return packet(2002, ("RES", "JIF"), ("DATA", "1|%d" % self.clock.market_state()))

    def day_pushes(self):
        """What a new business day brings at midnight: its master (the
        previous closes and limits) and its dates."""
        day = self.day()
        return [packet(3002, ("DATA", encode(self.market.master_lines(day)))), packet(3012, ("DATA", self.dates_text()))]

    def push_loop(self):
        limit = self.opts.push_count
        sent = 0
        if self.opts.push_after_scan:
            while self.alive and not self.scanned.wait(0.1):
                pass
        if self.opts.push_after_select:
            while self.alive and not self.snapshot_sent.wait(0.1):
                pass
        try:
            if self.opts.push_rate < 0:
                # As fast as possible: a pool made once, sent in large writes.
                pool = []
                for _ in range(4096):
                    pool.extend(wire(p) for p in self.one_push())
                if not pool:
                    return  # a closed market pushes nothing
                while self.alive and (limit == 0 or sent < limit):
                    n = len(pool) if limit == 0 else min(len(pool), limit - sent)
                    self.send(b"".join(pool[:n]))
                    sent += n
                    self.log["pushes"] = sent
                return
            period = 0.01
            due = 0.0
            minute = self.clock.minute_of_day()
            state = self.clock.market_state()
            day = self.day()
            next_at = time.monotonic()
            while self.alive and (limit == 0 or sent < limit):
                due += self.opts.push_rate * period
                n = int(due)
                due -= n
                out = []
                # The clock first: a new minute, a new day, a new state.
                now_min = self.clock.minute_of_day()
                if now_min != minute:
                    stamp = self.stamp()
                    out.append(wire(packet(999, ("EVT", "MINUTE"), ("DT", stamp), ("SVRTIME", stamp))))
                    minute = now_min
                if self.day() != day:
                    day = self.day()
                    out.extend(wire(p) for p in self.day_pushes())
                if self.clock.market_state() != state:
                    state = self.clock.market_state()
                    out.append(wire(self.state_push()))
                for _ in range(n):
                    if limit and sent >= limit:
                        break
                    self.last_trades = []
                    texts = self.one_push()
                    if limit:
                        texts = texts[:limit - sent]
                    out.extend(wire(p) for p in texts)
                    sent += len(texts)
                    trades = self.log["trades"]
                    trades.extend(self.last_trades[:len(texts)])
                    if len(trades) > TRADE_LOG_LIMIT + TRADE_LOG_LIMIT // 10:
                        del trades[:len(trades) - TRADE_LOG_LIMIT]
                if out:
                    self.send(b"".join(out))
                self.log["pushes"] = sent
                next_at += period
                time.sleep(max(0.0, next_at - time.monotonic()))
        except OSError:
            pass


class DataServer:
    def __init__(self, opts, port=0):
        self.opts = opts
        wall = opts.wall or session_clock.ScenarioWall(opts.clock, opts.clock_rate)
        self.clock = session_clock.SessionClock(wall, opts.date, opts.after_hours)
        self.market = market_mod.Market(opts.seed, opts.stocks, self.clock.start_date(),
                                        getattr(opts, "scan_size", 0), getattr(opts, "odd_names", False))
        self.chunks = replay_chunks.ReplayChunks(self.market, self.clock)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", port))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.sessions = []
        self.lock = threading.Lock()

    def serve_forever(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self.lock:
                session = Session(self, conn, len(self.sessions) + 1)
                self.sessions.append(session)
            threading.Thread(target=session.run, daemon=True).start()

    def start(self):
        threading.Thread(target=self.serve_forever, daemon=True).start()
        return self

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass

    def log(self):
        with self.lock:
            return [s.log for s in self.sessions]
