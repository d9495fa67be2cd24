#!/usr/bin/env python3
"""The test peer's one clock: where it starts and when its market trades, on
a wall clock the test sets; and the data server on that clock, whose server
time, quotes, minute totals, minute charts, business dates and market state
all tell the same time.

Standard library only; run directly or through ctest."""

import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import data_server  # noqa: E402
import session_clock  # noqa: E402
from peer_test_support import Peer, Wall, decode  # noqa: E402


class SessionClockTest(unittest.TestCase):
    # 2024-01-05 is a Friday, 2024-01-06 a Saturday, 2024-01-08 a Monday.
    # A played session stands where the wall is in its slot of 5.5 hours,
    # counted from the last trading day's close up to 09:30 of the next,
    # and plays the day its slot begins on when that is a new weekday.
    # (wall at start, after hours, clock at start, open; seconds later, clock
    # then, open then; the business day at start)
    CASES = [
        ("20240105 075959", "session", "20240105 152959", True, 60, "20240105 153059", True, "20240105"),
        ("20240105 080000", "session", "20240105 100000", True, 3600, "20240105 110000", True, "20240105"),
        ("20240105 085900", "session", "20240105 105900", True, 90, "20240105 110030", True, "20240105"),
        ("20240105 085900", "closed", "20240105 085900", False, 60, "20240105 090000", True, "20240105"),
        ("20240105 090000", "session", "20240105 110000", True, 60, "20240105 110100", True, "20240105"),
        ("20240105 090000", "closed", "20240105 090000", True, 60, "20240105 090100", True, "20240105"),
        ("20240105 093000", "session", "20240105 093000", True, 60, "20240105 093100", True, "20240105"),
        ("20240105 153000", "session", "20240105 153000", True, 60, "20240105 153100", False, "20240105"),
        ("20240105 153000", "closed", "20240105 153000", True, 59, "20240105 153059", True, "20240105"),
        ("20240105 153100", "session", "20240105 100100", True, 60, "20240105 100200", True, "20240105"),
        ("20240105 153100", "closed", "20240105 153100", False, 60, "20240105 153200", False, "20240105"),
        ("20240105 210000", "session", "20240105 100000", True, 5 * 3600 + 31 * 60, "20240105 153100", False,
         "20240105"),
        ("20240105 212000", "session", "20240105 102000", True, 60, "20240105 102100", True, "20240105"),
        ("20240106 110000", "session", "20240105 130000", True, 60, "20240105 130100", True, "20240105"),
        ("20240106 110000", "closed", "20240106 110000", False, 3600, "20240106 120000", False, "20240105"),
        ("20240107 090000", "session", "20240105 130000", True, 1, "20240105 130001", True, "20240105"),
        ("20240108 001000", "session", "20240105 114000", True, 60, "20240105 114100", True, "20240105"),
        ("20240108 001000", "closed", "20240108 001000", False, 60, "20240108 001100", False, "20240108"),
        ("20240108 040000", "session", "20240108 100000", True, 60, "20240108 100100", True, "20240108"),
    ]

    def test_the_clock_starts_and_trades_by_the_hours(self):
        for wall_at, after_hours, start, open_, later, then, open_then, day in self.CASES:
            with self.subTest(wall=wall_at, after_hours=after_hours):
                wall = Wall(wall_at)
                clock = session_clock.SessionClock(wall, None, after_hours)
                self.assertEqual(clock.now().strftime("%Y%m%d %H%M%S"), start)
                self.assertEqual(clock.stamp(), start.replace(" ", ""))
                self.assertEqual(clock.start_date(), day)
                self.assertEqual(clock.business_day(), day)
                self.assertEqual(clock.is_open(), open_)
                self.assertEqual(clock.market_state(), 21 if open_ else 41)
                wall.advance(later)
                self.assertEqual(clock.now().strftime("%Y%m%d %H%M%S"), then)
                self.assertEqual(clock.hhmmss(), int(then[9:]))
                self.assertEqual(clock.market_state(), 21 if open_then else 41)
                self.assertEqual(clock.start_date(), day)

    def test_a_restarted_peer_goes_on_with_the_session_it_showed(self):
        # (started, started again, the clock then): a peer started at the
        # first moment and still running, and one started at the second,
        # show the same, across the evening, the wall's midnight into a
        # weekday and into a Monday, and the open. Once a slot is over a new
        # start plays the next; from 09:30 it takes the real session.
        for first, again, played in (("20240105 210000", "20240105 212000", "20240105102000"),
                                     ("20240105 210000", "20240106 022900", "20240105152900"),
                                     ("20240104 235000", "20240105 001000", "20240104131000"),
                                     ("20240107 235000", "20240108 001000", "20240105114000"),
                                     ("20240105 085500", "20240105 090500", "20240105110500")):
            with self.subTest(first=first, again=again):
                wall = Wall(first)
                running = session_clock.SessionClock(wall, None, "session")
                wall.advance(Wall(again)() - Wall(first)())
                restarted = session_clock.SessionClock(Wall(again), None, "session")
                self.assertEqual(restarted.stamp(), played)
                for clock in (running, restarted):
                    self.assertEqual((clock.stamp(), clock.business_day(), clock.is_open()),
                                     (played, played[:8], True))
        for wall_at, played in (("20240106 023000", "20240105100000"), ("20240105 093000", "20240105093000")):
            self.assertEqual(session_clock.SessionClock(Wall(wall_at), None, "session").stamp(), played)

    def test_a_start_at_any_moment_shows_what_a_running_peer_shows(self):
        # Every seven minutes of a week, Thursday noon to Tuesday noon: a
        # peer started twenty minutes earlier and still running shows what a
        # new start shows, unless its session has reached its close (a slot
        # or the real session over: the new start plays the next) or the new
        # start takes the real session from 09:30.
        step, gap = 7 * 60, 20 * 60
        start = Wall("20240104 120000")()
        checked = set()
        t = start
        while t < start + 5 * 24 * 3600:
            wall = Wall("20240104 120000")
            wall.t = t - gap
            running = session_clock.SessionClock(wall, None, "session")
            wall.advance(gap)
            again = Wall("20240104 120000")
            again.t = t
            restarted = session_clock.SessionClock(again, None, "session")
            at = session_clock.seoul(t)
            joins_real = running.playing and not restarted.playing
            if running.now().time() < session_clock.CLOSE_TIME and not joins_real:
                with self.subTest(at=at):
                    self.assertEqual((restarted.stamp(), restarted.business_day(), restarted.is_open()),
                                     (running.stamp(), running.business_day(), running.is_open()))
                if at.time() < datetime.time(0, 20):
                    checked.add("midnight %s" % at.strftime("%a"))
                if datetime.time(9, 0) <= at.time() < datetime.time(9, 20) and at.weekday() < 5:
                    checked.add("open %s" % at.strftime("%a"))
            t += step
        # The crossings were among the moments checked.
        self.assertTrue({"midnight Fri", "midnight Mon", "open Fri", "open Mon", "open Tue"} <= checked, checked)

    def test_a_given_date_is_the_business_day_at_any_start(self):
        # With --date the wall's time is taken on that day: started before
        # its open it plays that day, across the open too.
        for wall_at, played in (("20240105 001000", "20240105101000"), ("20240105 085500", "20240105132500"),
                                ("20240105 090500", "20240105133500"), ("20240105 093040", "20240105093040"),
                                ("20240105 210030", "20240105100030")):
            with self.subTest(wall=wall_at):
                clock = session_clock.SessionClock(Wall(wall_at), "20240105", "session")
                self.assertEqual((clock.stamp(), clock.business_day(), clock.is_open()), (played, "20240105", True))

    def test_at_midnight_the_day_moves_on(self):
        # A real session started on Thursday at 15:00 and still running.
        wall = Wall("20240104 150000")
        clock = session_clock.SessionClock(wall, None, "session")
        self.assertEqual((clock.business_day(), clock.is_open()), ("20240104", True))
        wall.advance(9 * 3600 - 60)
        self.assertEqual((clock.stamp(), clock.business_day(), clock.is_open()), ("20240104235900", "20240104", False))
        wall.advance(120)
        self.assertEqual((clock.stamp(), clock.business_day(), clock.is_open()), ("20240105000100", "20240105", False))
        self.assertEqual(clock.traded_until("20240104"), 24 * 3600)
        self.assertEqual(clock.traded_until("20240105"), 60)
        wall.advance(9 * 3600 + 4 * 60)
        self.assertEqual((clock.stamp(), clock.business_day(), clock.is_open()), ("20240105090500", "20240105", True))

    def test_a_given_date_replaces_the_walls(self):
        clock = session_clock.SessionClock(Wall("20240106 100000"), "20240105", "closed")
        self.assertEqual(clock.stamp(), "20240105100000")
        self.assertTrue(clock.is_open())
        played = session_clock.SessionClock(Wall("20240105 100000"), "20240106", "session")
        self.assertEqual(played.stamp(), "20240105120000")  # Saturday 10:00: 18.5 hours after Friday's close

    def test_how_far_the_clock_is_into_a_day(self):
        wall = Wall("20240105 153000")
        clock = session_clock.SessionClock(wall, None, "closed")
        self.assertEqual(clock.minute_on("20240105"), 15 * 60 + 30)
        self.assertEqual(clock.minute_on("20240104"), 24 * 60)
        self.assertEqual(clock.minute_on("20240108"), -1)
        wall.advance(9 * 3600)
        self.assertEqual(clock.minute_on("20240105"), 24 * 60)


class DataServerClockTest(unittest.TestCase):
    def answers(self, peer):
        """The login, a stock's snapshot and minute totals and its minute
        chart, as the values that carry time."""
        login = peer.until(1)
        dates = peer.until(3012)
        code = peer.server.market.stocks[5].code
        peer.send("<PKT><GBN>3003</GBN><SHCODE>%s</SHCODE></PKT>" % code)
        snapshot = peer.until(3003)
        minutes = data_server.value(peer.until(3015), "DATA").split("\n")
        peer.send("<PKT><GBN>3011</GBN><STKCD>%s</STKCD><TM>m1</TM><CHART_ID>2</CHART_ID><CNT>5</CNT></PKT>" % code)
        chart = peer.until(3011)
        candles = decode(data_server.value(chart, "DATA")).split("\n")
        return {
            "DT": data_server.value(login, "DT"),
            "JIF": data_server.value(login, "JIF"),
            "business date": data_server.value(dates, "DATA").split("\n")[0],
            "quote": data_server.value(snapshot, "CPKT").split("|")[0],
            "trade": data_server.value(snapshot, "CMAP").split("\n")[0].split("|")[0],
            "book": data_server.value(snapshot, "HPKT").split("|")[0],
            "last minute total": minutes[-1].split("|")[0],
            "newest candle": "|".join(candles[0].split("|")[:2]),
            "chart quote": data_server.value(chart, "CPKT").split("|")[0],
        }

    def test_everything_the_server_stamps_tells_the_clocks_time(self):
        # At 21:00:30 on a Friday: the session played from 10:00 (its slot
        # began at 21:00), five minutes on; or the wall with the market
        # closed. Quotes carry their last trade's time, the closed book the
        # close.
        cases = {
            "session": {"DT": "20240105100530", "JIF": "1|21\n2|0\n", "business date": "20240105",
                        "book": "100530", "last minute total": "20240105100400", "newest candle": "20240105|100500"},
            "closed": {"DT": "20240105210530", "JIF": "1|41\n2|0\n", "business date": "20240105",
                       "book": "153000", "last minute total": "20240105153000", "newest candle": "20240105|152900"},
        }
        for after_hours, want in cases.items():
            with self.subTest(after_hours=after_hours):
                wall = Wall("20240105 210030")
                peer = Peer(wall, after_hours, date="20240105")
                try:
                    wall.advance(300)
                    peer.connect()
                    got = self.answers(peer)
                    stock = peer.server.market.stocks[5]
                    secs = int(want["DT"][8:10]) * 3600 + int(want["DT"][10:12]) * 60 + int(want["DT"][12:])
                    last = peer.server.market.state(stock, "20240105", min(secs, 15 * 3600 + 1800)).last_time
                    stamp = "%02d%02d%02d" % (last // 3600, last // 60 % 60, last % 60)
                    self.assertEqual({k: got.pop(k) for k in ("quote", "trade", "chart quote")},
                                     {"quote": stamp, "trade": stamp, "chart quote": stamp})
                    self.assertLessEqual(stamp, want["DT"][8:])
                    self.assertEqual(got, want)
                finally:
                    peer.close()

    def test_before_the_open_the_charts_end_with_the_day_before(self):
        peer = Peer(Wall("20240105 083000"), "closed", date="20240105").connect()
        try:
            got = self.answers(peer)
            self.assertEqual((got["DT"], got["JIF"]), ("20240105083000", "1|41\n2|0\n"))
            self.assertEqual(got["newest candle"], "20240104|152900")
        finally:
            peer.close()

    def test_on_a_weekend_the_charts_and_minutes_are_the_last_trading_days(self):
        peer = Peer(Wall("20240106 110000"), "closed").connect()
        try:
            got = self.answers(peer)
            self.assertEqual((got["DT"], got["JIF"], got["business date"]), ("20240106110000", "1|41\n2|0\n",
                                                                              "20240105"))
            self.assertEqual(got["newest candle"], "20240105|152900")
            self.assertEqual(got["last minute total"], "20240105153000")
        finally:
            peer.close()

    def test_the_market_state_is_pushed_when_the_session_closes(self):
        wall = Wall("20240105 210000")
        peer = Peer(wall, push_rate=20, push_kinds=("jisu",)).connect()
        try:
            self.assertEqual(data_server.value(peer.until(1), "JIF"), "1|21\n2|0\n")
            peer.until(2002, lambda t: data_server.value(t, "RES") == "JISU")
            wall.advance(5 * 3600 + 30 * 60)
            minute = peer.until(999)
            self.assertEqual(data_server.value(minute, "SVRTIME"), "20240105153000")
            wall.advance(60)
            self.assertEqual(data_server.value(peer.until(999), "SVRTIME"), "20240105153100")
            state = peer.until(2002, lambda t: data_server.value(t, "RES") == "JIF")
            self.assertEqual(data_server.value(state, "DATA"), "1|41")
        finally:
            peer.close()


if __name__ == "__main__":
    unittest.main()
