"""The one clock of the local test peer: the date and time of its market in
Seoul, which stamp the server time (DT), the quotes, books and trades, the
minute charts and minute totals, and the market state (JIF key 1).

The world's time comes from a wall clock: the machine's, or a scenario's
(a time of day when the peer starts, running at a chosen rate), and the
date of --date in place of the wall's date when one is given.

Trading hours are 09:00 to 15:30 on weekdays, the 15:30 minute included.
How the clock meets the hours is chosen once, when the peer starts:
  the wall is inside the hours        the clock is the wall
  outside, after-hours "session"      the peer plays a session of its own:
                                      the clock starts at 10:00 of that day
                                      (of the weekday before, on a weekend)
                                      and runs with the wall from there
  outside, after-hours "closed"       the clock is the wall, the market is
                                      closed
Either way the market is open while the clock is inside the hours, so a
session that runs on past 15:30 closes as the real one does. A played
session starts an hour into the day, so that its morning is there to see:
minute candles, minute totals and the past minutes a scan can ask for.

Standard library only.
"""

import datetime
import time

OPEN_MINUTE = 9 * 60
LAST_MINUTE = 15 * 60 + 30
DAY_MINUTES = 24 * 60
PLAYED_START = datetime.time(10, 0)
# Key 1 of the market state: trading, and closed. The client counts 21, 42
# to 44 and anything above 60 as trading; the close is the value before the
# closing count-down.
STATE_OPEN = 21
STATE_CLOSED = 41
AFTER_HOURS = ("session", "closed")

SEOUL = datetime.timezone(datetime.timedelta(hours=9))


def seoul(epoch):
    """The Seoul date and time (without a zone) of seconds since 1970."""
    return datetime.datetime.fromtimestamp(epoch, SEOUL).replace(tzinfo=None)


def trading(at):
    """Whether the market trades at the Seoul date and time `at`."""
    minute = at.hour * 60 + at.minute
    return at.weekday() < 5 and OPEN_MINUTE <= minute <= LAST_MINUTE


class ScenarioWall:
    """Seconds since 1970 that start at the machine's time, or at the time of
    day `start` ("HHMMSS", in Seoul, today) when one is given, and run at
    `rate` seconds per second."""

    def __init__(self, start=None, rate=1.0):
        now = time.time()
        if start is not None:
            today = seoul(now).date()
            at = datetime.datetime.combine(today, datetime.time(int(start[:2]), int(start[2:4]), int(start[4:6])))
            now = at.replace(tzinfo=SEOUL).timestamp()
        self.epoch = now
        self.rate = rate
        self.t0 = time.monotonic()

    def __call__(self):
        return self.epoch + (time.monotonic() - self.t0) * self.rate


class SessionClock:
    def __init__(self, wall=time.time, date=None, after_hours="session"):
        """`wall()` gives seconds since 1970; `date` (YYYYMMDD) replaces the
        wall's date; `after_hours` is one of AFTER_HOURS."""
        if after_hours not in AFTER_HOURS:
            raise ValueError("after_hours takes one of %s" % ", ".join(AFTER_HOURS))
        self.wall = wall
        self.w0 = wall()
        start = seoul(self.w0)
        if date is not None:
            start = datetime.datetime.combine(datetime.date(int(date[:4]), int(date[4:6]), int(date[6:8])),
                                              start.time())
        self.playing = after_hours == "session" and not trading(start)
        if self.playing:
            day = start.date()
            while day.weekday() >= 5:
                day -= datetime.timedelta(days=1)
            start = datetime.datetime.combine(day, PLAYED_START)
        self.start = start

    def now(self):
        """The market's date and time in Seoul, without a zone."""
        return self.start + datetime.timedelta(seconds=self.wall() - self.w0)

    def start_date(self):
        """The day the peer's market trades: YYYYMMDD of the clock's start."""
        return self.start.strftime("%Y%m%d")

    def is_open(self):
        return trading(self.now())

    def market_state(self):
        return STATE_OPEN if self.is_open() else STATE_CLOSED

    def minute_of_day(self):
        t = self.now()
        return t.hour * 60 + t.minute

    def minute_on(self, ymd):
        """How far the clock is into the day `ymd` (YYYYMMDD): its minute of
        the day on that day, DAY_MINUTES once that day is past, -1 before it."""
        now = self.now()
        day = now.strftime("%Y%m%d")
        if day == ymd:
            return now.hour * 60 + now.minute
        return DAY_MINUTES if day > ymd else -1

    def hhmmss(self):
        t = self.now()
        return t.hour * 10000 + t.minute * 100 + t.second

    def stamp(self):
        """YYYYMMDDhhmmss."""
        return self.now().strftime("%Y%m%d%H%M%S")
