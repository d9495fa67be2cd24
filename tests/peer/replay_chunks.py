"""The recorded chunks of a replay day that the data server answers over the
session (3001 TYPE "HOGA"), after the first one that the web page serves.

Standard library only. The day is replay_day.py's (the same seed, stock and
day give the same records), ending at 15:30:00 (a day still being traded at
the clock's time), with a dense stretch
DENSE_FROM..DENSE_TO where DENSE_PER_SECOND records share every second (more
than playback at 128 times can feed: one record a 10 ms tick is 100 a second
of wall time, 100 / 128 of one a replayed second).

    request  <GBN>3001</GBN><SHCODE/><MARKET/><YMD/><HTIME>HHMMSS</HTIME>
             <TYPE>HOGA</TYPE><IX>0 or 1</IX><ZIP>NO</ZIP>
    answer   IX 0 (a seek): the records from HTIME's minute on; IX 1 (a
             follow-up): the records after HTIME; CHUNK_LINES of them
             less the records of the last second (whole seconds only, so
             the follow-up loses none), fewer at the day's end; and the
             ticks up to the chunk's last record (after HTIME for IX 1). The answer carries SHCODE, MARKET, YMD, HTIME, TYPE
             "HOGA", the request's IX, ZIP "NO", DATA and CDATA.

Control pages, beside /_data/log on the peer's web server:
    GET /_data/chunks/log        the chunk requests answered, as JSON
                                 (htime, ix, records, ticks, first, last,
                                 held, and "at", the peer's monotonic
                                 seconds when it was answered)
    GET /_data/chunks/hold       from now on each chunk answer waits (the
                                 session answers nothing else meanwhile, as
                                 a server answering in order) until released
    GET /_data/chunks/release    lets every held answer go and stops holding
"""

import json
import threading
import time

import replay_day
from web_site import Reply

CHUNK_LINES = 600
DAY_END = 153000
DENSE_FROM = 100000
DENSE_TO = 100159
DENSE_PER_SECOND = 4
HOLD_LIMIT = 60  # seconds a held answer waits at most


def value(text, tag):
    a = text.find("<%s>" % tag)
    b = text.find("</%s>" % tag)
    if a < 0 or b < 0:
        return ""
    return text[a + len(tag) + 2:b]


def record_time(line):
    return int(line.split("^")[1])


def tick_time(line):
    return int(line.split("^")[0])


class ReplayChunks:
    def __init__(self, mk, clock=None):
        """`clock`: the session clock, so that a day still being traded is
        answered as far as it has gone."""
        self.mk = mk
        self.clock = clock
        self.lock = threading.Lock()
        self.days = {}  # (code, ymd) -> (records, ticks)
        self.entries = []
        self.holding = False
        self.released = threading.Condition(self.lock)
        self.generation = 0  # bumped by each release

    def day(self, stock, ymd):
        key = (stock.code, ymd)
        with self.lock:
            if key in self.days:
                return self.days[key]
        day = replay_day.ReplayDay(self.mk, stock, ymd)
        if not replay_day.is_day(ymd):
            return [], []
        records = []
        for line in day.records(80000, DAY_END):
            t = record_time(line)
            if not DENSE_FROM <= t <= DENSE_TO:
                records.append(line)
                continue
            # The dense stretch: DENSE_PER_SECOND snapshots in every second
            # up to the next record of the grid.
            fields = line.split("^")
            secs = replay_day.seconds(t)
            for k in range(DENSE_PER_SECOND * replay_day.ReplayDay.RECORD_EVERY):
                fields[1] = "%06d" % replay_day.hhmmss(secs + k // DENSE_PER_SECOND)
                records.append("^".join(fields))
        ticks = day.ticks(80000, DAY_END)
        with self.lock:
            self.days[key] = (records, ticks)
        return records, ticks

    @staticmethod
    def _whole_seconds(data):
        """A full chunk could end inside a second of the dense stretch, and
        the follow-up, which asks for what comes after the last record's
        second, would lose the rest of it: a full chunk leaves its last
        second to the next one."""
        if len(data) < CHUNK_LINES:
            return data
        last = record_time(data[-1])
        whole = [r for r in data if record_time(r) != last]
        return whole if whole else data

    def answer(self, text):
        """The answer packet's text to a chunk request, or None for an
        unknown stock (the server then sends an empty chunk)."""
        code = value(text, "SHCODE")
        ymd = value(text, "YMD")
        ix = value(text, "IX") or "0"
        try:
            htime = int(value(text, "HTIME") or "0")
        except ValueError:
            htime = 0
        stock = self.mk.by_code.get(code)
        data = cdata = []
        if stock is not None:
            records, ticks = self.day(stock, ymd)
            until = self.clock.traded_until(ymd) if self.clock is not None else replay_day.WHOLE_DAY
            if until < replay_day.WHOLE_DAY:
                # A day being traded: what the clock has reached of it.
                records = [r for r in records if replay_day.seconds(record_time(r)) <= until]
                ticks = [t for t in ticks if replay_day.seconds(tick_time(t)) <= until]
            if ix == "0":
                start = htime // 100 * 100
                data = [r for r in records if record_time(r) >= start][:CHUNK_LINES]
            else:
                data = [r for r in records if record_time(r) > htime][:CHUNK_LINES]
            data = self._whole_seconds(data)
            if data:
                last = record_time(data[-1])
                cdata = [t for t in ticks if tick_time(t) <= last and (ix == "0" or tick_time(t) > htime)]
                if ix == "0":
                    cdata = [t for t in cdata if tick_time(t) >= htime // 100 * 100]
        held = self.wait_if_held()
        with self.lock:
            self.entries.append({"htime": htime, "ix": int(ix) if ix.isdigit() else ix, "records": len(data),
                                 "ticks": len(cdata), "first": record_time(data[0]) if data else None,
                                 "last": record_time(data[-1]) if data else None, "held": held,
                                 "at": time.monotonic()})
        return ("<PKT><GBN>3001</GBN><SHCODE>%s</SHCODE><MARKET>%s</MARKET><YMD>%s</YMD><HTIME>%s</HTIME>"
                "<TYPE>HOGA</TYPE><IX>%s</IX><ZIP>NO</ZIP><DATA>%s</DATA><CDATA>%s</CDATA></PKT>" % (
                    code, value(text, "MARKET"), ymd, value(text, "HTIME"), ix, "\r\n".join(data),
                    "\r\n".join(cdata)))

    def wait_if_held(self):
        with self.lock:
            if not self.holding:
                return False
            mine = self.generation
            self.released.wait_for(lambda: self.generation != mine, HOLD_LIMIT)
            return True

    # --- control pages ---

    def log(self, request):
        with self.lock:
            body = json.dumps(self.entries)
        return Reply(200, body.encode("utf-8"), {"Content-Type": "application/json; charset=utf-8"})

    def hold(self, request):
        with self.lock:
            self.holding = True
        return Reply(200, b"holding")

    def release(self, request):
        with self.lock:
            self.holding = False
            self.generation += 1
            self.released.notify_all()
        return Reply(200, b"released")


def register(site, chunks):
    site.route("/_data/chunks/log", chunks.log)
    site.route("/_data/chunks/hold", chunks.hold)
    site.route("/_data/chunks/release", chunks.release)
