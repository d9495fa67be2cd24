"""The one clock of the local test peer: the date and time of its market in
Seoul, which stamp the server time (DT), the quotes, books and trades, the
minute charts and minute totals, and the market state (JIF key 1).

The world's time comes from a wall clock: the machine's, or a scenario's
(a time of day when the peer starts, running at a chosen rate), and the
date of --date in place of the wall's date when one is given.

Trading hours are 09:00 to 15:30 on weekdays, the 15:30 minute included.
How the clock meets the hours is chosen once, when the peer starts:
  after-hours "session"     from 09:30 to the close the clock is the wall;
                            otherwise the peer plays a session of its own
                            (see below)
  after-hours "closed"      the clock is the wall, the market is closed
                            outside the hours
Either way the market is open while the clock is inside the hours, so a
session that runs on past 15:30 closes as the real one does, and the
market's day is the clock's: at midnight the day moves on.

Where a played session stands follows from the wall alone, so a restarted
peer goes on with the session it played before, across the wall's midnight
and the open too. The time from a trading day's close (15:30) to 09:30 of
the next is cut into slots of five and a half hours (10:00 to 15:30), the
last one cut short there; each plays a day from 10:00 (an hour into it, so
that its morning is there to see), and the played clock stands as far past
10:00 as the wall is into its slot. A slot plays the day that has closed,
or the weekday it begins on when it begins after that day's midnight (the
day has moved on). (A peer started at 21:00 plays from 10:00; one started
again at 21:20, or at 00:10, plays from 10:20, or from 13:10, of the same
day; one started at 08:55 plays from 10:55 and one started again at 09:05
from 11:05.) From 09:30 a new start takes the real session, the wall's; a
peer started before goes on with its own. So a start shows what a peer
started when its slot began shows, still running; once a slot is over, a
peer that runs on shows its session closed, and a new start plays the next.
With --date the wall's time is taken on that day, and a start before that
day's open plays that day, its slots counted from its midnight.

Standard library only.
"""

import datetime
import time

OPEN_MINUTE = 9 * 60
LAST_MINUTE = 15 * 60 + 30
DAY_MINUTES = 24 * 60
PLAYED_START = datetime.time(10, 0)
PLAYED_SLOT = datetime.timedelta(hours=5, minutes=30)  # 10:00 to 15:30
CLOSE_TIME = datetime.time(15, 30)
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


def business_day(at):
    """The market's day at `at` (YYYYMMDD): its own date on a weekday (before
    the open too, a day not yet traded), else the weekday before."""
    day = at.date()
    while day.weekday() >= 5:
        day -= datetime.timedelta(days=1)
    return day.strftime("%Y%m%d")


def last_close(at):
    """The close (15:30) of the last trading day whose session has ended at
    `at`, a time outside the hours."""
    day = at.date()
    if day.weekday() >= 5 or at.time() < CLOSE_TIME:
        day -= datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day -= datetime.timedelta(days=1)
    return datetime.datetime.combine(day, CLOSE_TIME)


REAL_FROM = datetime.time(9, 30)  # a new start takes the wall from here to the close


def real_session(at):
    """Whether a start at `at` takes the wall's session (09:30 to the close)."""
    minute = at.hour * 60 + at.minute
    return at.weekday() < 5 and REAL_FROM.hour * 60 + REAL_FROM.minute <= minute <= LAST_MINUTE


def played_start(at, day_given=False):
    """Where a session played from the wall time `at` (outside the real
    session) stands: at 10:00 of the day its slot plays and as far on as `at`
    is into the slot, the slots counted from the last trading day's close.
    `day_given`: the date of `at` is --date's, the business day to show:
    before its open that day is played, its slots counted from its
    midnight."""
    origin = last_close(at)
    if day_given and at.weekday() < 5 and at.date() > origin.date():
        origin = datetime.datetime.combine(at.date(), datetime.time(0))
    slots = (at - origin) // PLAYED_SLOT
    begun = origin + slots * PLAYED_SLOT
    day = begun.date() if begun.date() != origin.date() and begun.weekday() < 5 else origin.date()
    return datetime.datetime.combine(day, PLAYED_START) + (at - begun)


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
        self.playing = after_hours == "session" and not real_session(start)
        self.start = played_start(start, date is not None) if self.playing else start

    def now(self):
        """The market's date and time in Seoul, without a zone."""
        return self.start + datetime.timedelta(seconds=self.wall() - self.w0)

    def start_date(self):
        """The market's day when the clock started (YYYYMMDD)."""
        return business_day(self.start)

    def business_day(self):
        """The market's day now (YYYYMMDD)."""
        return business_day(self.now())

    def seconds(self):
        """Seconds since midnight of the clock's day."""
        t = self.now()
        return t.hour * 3600 + t.minute * 60 + t.second

    def traded_until(self, ymd):
        """How far the day `ymd` has traded: seconds since its midnight (a
        day before the clock's date is whole, one after it not begun)."""
        t = self.now()
        day = t.strftime("%Y%m%d")
        if day == ymd:
            return t.hour * 3600 + t.minute * 60 + t.second
        return DAY_MINUTES * 60 if day > ymd else 0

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
