#!/usr/bin/env python3
"""The test peer's one clock: where it starts and when its market trades, on
a wall clock the test sets; and the data server on that clock, whose server
time, quotes, minute totals, minute charts, business dates and market state
all tell the same time.

Standard library only; run directly or through ctest."""

import base64
import datetime
import os
import socket
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import data_server  # noqa: E402
import session_clock  # noqa: E402


def epoch(text):
    """Seconds since 1970 of a Seoul time "YYYYMMDD HHMMSS"."""
    at = datetime.datetime.strptime(text, "%Y%m%d %H%M%S").replace(tzinfo=session_clock.SEOUL)
    return at.timestamp()


class Wall:
    """A wall clock that stands still until the test moves it."""

    def __init__(self, text):
        self.t = epoch(text)

    def __call__(self):
        return self.t

    def advance(self, seconds):
        self.t += seconds


class SessionClockTest(unittest.TestCase):
    # 2024-01-05 is a Friday, 2024-01-06 a Saturday.
    # (wall at start, after hours, clock at start, open; seconds later, clock then, open then)
    CASES = [
        ("20240105 085900", "session", "20240105 100000", True, 90, "20240105 100130", True),
        ("20240105 085900", "closed", "20240105 085900", False, 60, "20240105 090000", True),
        ("20240105 090000", "session", "20240105 090000", True, 60, "20240105 090100", True),
        ("20240105 090000", "closed", "20240105 090000", True, 60, "20240105 090100", True),
        ("20240105 153000", "session", "20240105 153000", True, 60, "20240105 153100", False),
        ("20240105 153000", "closed", "20240105 153000", True, 59, "20240105 153059", True),
        ("20240105 153100", "session", "20240105 100000", True, 60, "20240105 100100", True),
        ("20240105 153100", "closed", "20240105 153100", False, 60, "20240105 153200", False),
        ("20240105 210000", "session", "20240105 100000", True, 5 * 3600 + 31 * 60, "20240105 153100", False),
        ("20240106 110000", "session", "20240105 100000", True, 60, "20240105 100100", True),
        ("20240106 110000", "closed", "20240106 110000", False, 3600, "20240106 120000", False),
        ("20240107 090000", "session", "20240105 100000", True, 1, "20240105 100001", True),
    ]

    def test_the_clock_starts_and_trades_by_the_hours(self):
        for wall_at, after_hours, start, open_, later, then, open_then in self.CASES:
            with self.subTest(wall=wall_at, after_hours=after_hours):
                wall = Wall(wall_at)
                clock = session_clock.SessionClock(wall, None, after_hours)
                self.assertEqual(clock.now().strftime("%Y%m%d %H%M%S"), start)
                self.assertEqual(clock.stamp(), start.replace(" ", ""))
                self.assertEqual(clock.start_date(), start[:8])
                self.assertEqual(clock.is_open(), open_)
                self.assertEqual(clock.market_state(), 21 if open_ else 41)
                wall.advance(later)
                self.assertEqual(clock.now().strftime("%Y%m%d %H%M%S"), then)
                self.assertEqual(clock.hhmmss(), int(then[9:]))
                self.assertEqual(clock.market_state(), 21 if open_then else 41)
                # The market's day stays the day it started on.
                self.assertEqual(clock.start_date(), start[:8])

    def test_a_given_date_replaces_the_walls(self):
        clock = session_clock.SessionClock(Wall("20240106 100000"), "20240105", "closed")
        self.assertEqual(clock.stamp(), "20240105100000")
        self.assertTrue(clock.is_open())
        played = session_clock.SessionClock(Wall("20240105 100000"), "20240106", "session")
        self.assertEqual(played.stamp(), "20240105100000")

    def test_how_far_the_clock_is_into_a_day(self):
        wall = Wall("20240105 153000")
        clock = session_clock.SessionClock(wall, None, "closed")
        self.assertEqual(clock.minute_on("20240105"), 15 * 60 + 30)
        self.assertEqual(clock.minute_on("20240104"), 24 * 60)
        self.assertEqual(clock.minute_on("20240108"), -1)
        wall.advance(9 * 3600)
        self.assertEqual(clock.minute_on("20240105"), 24 * 60)


def decode(text):
    return zlib.decompress(base64.b64decode(text)).decode("utf-8")


class Peer:
    """The data server on `wall`, and one client connection to it."""

    def __init__(self, wall, after_hours="session", **options):
        opts = data_server.Options(seed=4, stocks=30, wall=wall, after_hours=after_hours, **options)
        self.server = data_server.DataServer(opts).start()
        self.sock = None
        self.buf = b""

    def connect(self):
        self.sock = socket.create_connection(("127.0.0.1", self.server.port), timeout=20)
        self.send("<PKT><GBN>1</GBN><ID>clock</ID><VER>2</VER></PKT>")
        return self

    def close(self):
        if self.sock is not None:
            self.sock.close()
        self.server.close()

    def send(self, text):
        self.sock.sendall(text.encode("utf-8") + b"\0")

    def next(self):
        while b"\0" not in self.buf:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("the peer closed the connection")
            self.buf += chunk
        raw, self.buf = self.buf.split(b"\0", 1)
        return raw.decode("utf-8")

    def until(self, gbn, test=lambda text: True):
        while True:
            text = self.next()
            if data_server.int_value(text, "GBN") == gbn and test(text):
                return text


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
        # At 21:00:30 on a Friday: the session played from 10:00, five
        # minutes on; or the wall with the market closed.
        cases = {
            "session": {"DT": "20240105100500", "JIF": "1|21\n2|0\n", "business date": "20240105",
                        "quote": "100500", "trade": "100500", "book": "100500",
                        "last minute total": "20240105100400", "newest candle": "20240105|100500",
                        "chart quote": "100500"},
            "closed": {"DT": "20240105210530", "JIF": "1|41\n2|0\n", "business date": "20240105",
                       "quote": "210530", "trade": "210530", "book": "210530",
                       "last minute total": "20240105153000", "newest candle": "20240105|152900",
                       "chart quote": "210530"},
        }
        for after_hours, want in cases.items():
            with self.subTest(after_hours=after_hours):
                wall = Wall("20240105 210030")
                peer = Peer(wall, after_hours, date="20240105")
                try:
                    wall.advance(300)
                    peer.connect()
                    self.assertEqual(self.answers(peer), want)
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
