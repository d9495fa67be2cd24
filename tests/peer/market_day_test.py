#!/usr/bin/env python3
"""The test peer plays one consistent market day: at each moment of a table
of clocks (before and at the open, at and after the close, across midnight
in a running session, a Saturday, Monday just after midnight), in both
after-hours modes, every stamp the data server sends agrees with its clock
and business day, nothing is pushed while the market is closed, and a day's
ticks, minute candles of each period, daily candle, scan lines, quote and
book tell one price path.

Standard library only; run directly or through ctest."""

import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import market  # noqa: E402
import price_path  # noqa: E402
import replay_day  # noqa: E402
from peer_test_support import Peer, Wall, int_value, value  # noqa: E402

# 2024-01-04 is a Thursday, 2024-01-06 a Saturday, 2024-01-08 a Monday.
# (moment, wall at start, after hours, the clock, the business day, open,
# the business day has traded)
ROWS = [
    ("08:59", "20240105 085900", "session", "20240105105900", "20240105", True, True),
    ("08:59", "20240105 085900", "closed", "20240105085900", "20240105", False, False),
    ("09:00", "20240105 090000", "session", "20240105110000", "20240105", True, True),
    ("09:30", "20240105 093000", "session", "20240105093000", "20240105", True, True),
    ("09:00", "20240105 090000", "closed", "20240105090000", "20240105", True, False),
    ("15:30", "20240105 153000", "session", "20240105153000", "20240105", True, True),
    ("15:30", "20240105 153000", "closed", "20240105153000", "20240105", True, True),
    ("15:31", "20240105 153100", "session", "20240105100100", "20240105", True, True),
    ("15:31", "20240105 153100", "closed", "20240105153100", "20240105", False, True),
    ("Saturday", "20240106 110000", "session", "20240105130000", "20240105", True, True),
    ("Saturday", "20240106 110000", "closed", "20240106110000", "20240105", False, True),
    ("Monday 00:10", "20240108 001000", "session", "20240105114000", "20240105", True, True),
    ("Monday 00:10", "20240108 001000", "closed", "20240108001000", "20240108", False, False),
]
STOCKS = (5, 11, 17)  # the stocks whose prices are compared, by index


def weekday(ymd):
    return datetime.date(int(ymd[:4]), int(ymd[4:6]), int(ymd[6:8])).weekday() < 5


def hms(secs):
    return "%02d%02d%02d" % (secs // 3600, secs // 60 % 60, secs % 60)


def aggregate(candles):
    """open, high, low, close, volume of chart candles (date, time, o, h, l,
    c, v), newest first."""
    return [candles[-1][2], max(c[3] for c in candles), min(c[4] for c in candles), candles[0][5],
            sum(c[6] for c in candles)]


def charts(peer, code):
    """The charts a client asks for: 1,200 daily and 1-minute candles, 400
    of the other periods."""
    return {p: peer.chart(code, p, 1200 if p in ("m1", "D") else 400) for p in ("m1", "m5", "m60", "D")}


class Moment:
    """Everything a client asks at one moment, as it arrived."""

    def __init__(self, peer, code, login=None):
        """`login`: the login, master and dates already read, as the packets
        (a session that goes on)."""
        self.login, self.master, dates = login or (peer.until(1), peer.until(3002), peer.until(3012))
        self.dates = value(dates, "DATA").split("\n")
        peer.send("<PKT><GBN>3014</GBN><IDX>3007</IDX><MARKET>0</MARKET></PKT>")
        self.results = []
        while True:
            text = peer.next()
            if int_value(text, "GBN") == 3014 and value(text, "END"):
                self.scan_end = text
                break
            if int_value(text, "GBN") == 3007:
                self.results.append(text)
        peer.send("<PKT><GBN>3003</GBN><SHCODE>%s</SHCODE></PKT>" % code)
        self.snapshot = peer.until(3003)
        self.minutes = [l for l in value(peer.until(3015), "DATA").split("\n") if l]
        self.charts = charts(peer, code)


class MarketDayTest(unittest.TestCase):
    def check_stamps(self, row, got, peer):
        name, _, mode, clock, day, open_, traded = row
        previous = price_path.previous_weekday(day)
        same_day = clock[:8] == day
        # The market's moment: the clock on its business day (to the close), else the close.
        moment = min(clock[8:], "153000") if same_day else "153000"
        if int_value(got.login, "GBN") == 1:
            self.assertEqual(value(got.login, "DT"), clock)
            self.assertEqual(value(got.login, "JIF"), "1|%d\n2|0\n" % (21 if open_ else 41))
        else:  # the minute event
            self.assertEqual(value(got.login, "SVRTIME"), clock)
        self.assertEqual(got.dates[0], day)
        self.assertTrue(all(weekday(d) and d <= day for d in got.dates))
        # The scan: its stamps, each record's quote and daily lines.
        self.assertTrue(got.results)
        scan_stamp = value(got.scan_end, "DT")
        self.assertLessEqual(scan_stamp, clock)
        self.assertEqual(scan_stamp[:8], day)
        for r in got.results:
            self.assertEqual(value(r, "DT"), scan_stamp)
            self.assertEqual((value(r, "REGDT"), value(r, "ED_YMD")), (day, day))
            self.assertLessEqual(value(r, "CPKT").split("|")[0], moment)
            day50 = [l.split("|")[0] for l in value(r, "DAY50").split("\n")]
            self.assertEqual(day50[0], day if traded else previous, value(r, "SHCODE"))
            self.assertTrue(all(weekday(d) and d <= day for d in day50))
        # The snapshot: quote, trades, book and its history.
        quote = value(got.snapshot, "CPKT").split("|")
        trades = [l.split("|") for l in value(got.snapshot, "CMAP").split("\n") if l]
        self.assertLessEqual(quote[0], moment)
        self.assertEqual(bool(trades), traded)
        if traded:
            self.assertEqual((trades[0][0], trades[0][4]), (quote[0], quote[4]))  # the newest trade is the quote
            self.assertEqual([t[0] for t in trades], sorted((t[0] for t in trades), reverse=True))
        self.assertEqual(value(got.snapshot, "HPKT").split("|")[0], moment)
        history = [l.split("|") for l in value(got.snapshot, "HMAP").split("\n")]
        for h in history:
            self.assertEqual(len(h[0]), 14)
            self.assertLessEqual(h[0], clock)
            self.assertTrue(weekday(h[0][:8]) and h[0][:8] in (day, previous), h[0])
            self.assertLessEqual(h[0][8:], "153000")
            if h[0][:8] == day:
                self.assertLessEqual(h[0][8:], moment)
        # The ratio pane's minutes end before the clock, on the business day.
        self.assertTrue(all(m[:8] == day and m[:14] < clock for m in got.minutes))
        # The charts end with the last trade: today's, or the day before's close.
        for period, (candles, cpkt) in got.charts.items():
            self.assertEqual(cpkt, value(got.snapshot, "CPKT"))
            newest = candles[0]
            if period == "D":
                self.assertEqual(str(newest[0]), day if traded else previous)
                continue
            if not traded:
                self.assertEqual(str(newest[0]), previous)
                self.assertLessEqual(newest[1], 152900)
            else:
                self.assertEqual(str(newest[0]), day)
                self.assertLess("%06d" % newest[1], quote[0])  # the candle holds the quote's trade
            self.assertTrue(all("%d%06d" % (c[0], c[1]) < clock for c in candles))

    def check_prices(self, got, code, day, traded, peer, replay=True):
        """The day's and the day before's candles of every period, the
        daily line and the quote tell one path (and the replay's ticks)."""
        mk = peer.server.market
        scan = {value(r, "SHCODE"): r for r in got.results}
        daily = {str(c[0]): c[2:7] for c in got.charts["D"][0]}
        days = [price_path.previous_weekday(day)] + ([day] if traded else [])
        for d in days:
            with self.subTest(day=d):
                for period in ("m1", "m5", "m60"):
                    candles = [c for c in got.charts[period][0] if str(c[0]) == d]
                    self.assertEqual(aggregate(candles), daily[d], period)
                if not replay:
                    continue
                ticks = [t for t in replay_day.ReplayDay(mk, mk.by_code[code], d,
                                                        peer.server.clock.traded_until(d)).ticks(90000, 153000)]
                prices = [int(t.split("^")[4]) for t in ticks]
                self.assertEqual([prices[0], max(prices), min(prices), prices[-1],
                                  sum(int(t.split("^")[12]) for t in ticks)], daily[d])
        quote = value(got.snapshot, "CPKT").split("|")
        if traded:
            self.assertEqual([int(quote[i]) for i in (6, 8, 10, 4, 13)], daily[day])
            for t in value(got.snapshot, "CMAP").split("\n"):
                self.assertTrue(daily[day][2] <= int(t.split("|")[4]) <= daily[day][1])
        else:
            self.assertEqual([int(quote[i]) for i in (6, 8, 10)], [0, 0, 0])
            self.assertEqual(int(quote[4]), daily[days[0]][3])  # the previous close
        for r in got.results:
            s = mk.by_code[value(r, "SHCODE")]
            first = value(r, "DAY50").split("\n")[0].split("|")
            q = value(r, "CPKT").split("|")
            if first[0] == day:
                self.assertEqual([int(first[i]) for i in (1, 2, 3, 4, 5)], [int(q[i]) for i in (6, 8, 10, 4, 13)])
            else:
                self.assertEqual(int(first[4]), int(q[4]))
            self.assertIn("<KPRC>%d</KPRC>" % mk.path.bar(s, day).base, value(got.master, "DATA") and
                          s.master_text(mk.path.bar(s, day)))
        # The book's history reaches twenty levels past the day's whole range.
        s = mk.by_code[code]
        bar = mk.path.bar(s, day)
        prices = {int(l.split("|")[1]) for l in value(got.snapshot, "HMAP").split("\n")}
        high, low = bar.high, bar.low
        for _ in range(20):
            high += market.tick_size(high, s.market, s.etf)
            low -= market.tick_size(low - 1, s.market, s.etf)
        price = low
        while price <= high:
            self.assertIn(price, prices)
            price += market.tick_size(price, s.market, s.etf)
        self.assertEqual(scan.get(code) is None or value(scan[code], "ED_YMD") == day, True)

    def test_every_stamp_and_price_agrees_at_each_moment(self):
        for row in ROWS:
            name, wall_at, mode, clock, day, open_, traded = row
            with self.subTest(moment=name, after_hours=mode):
                peer = Peer(Wall(wall_at), mode, scan_size=0)
                try:
                    code = peer.server.market.stocks[STOCKS[0]].code
                    got = Moment(peer.connect(), code)
                    self.check_stamps(row, got, peer)
                    for k in STOCKS:
                        c = peer.server.market.stocks[k].code
                        if c != code:
                            peer.send("<PKT><GBN>3003</GBN><SHCODE>%s</SHCODE></PKT>" % c)
                            got.snapshot = peer.until(3003)
                            got.charts = charts(peer, c)
                        self.check_prices(got, c, day, traded, peer, replay=k == STOCKS[0])
                finally:
                    peer.close()

    def test_pushes_follow_the_clock_and_stop_while_closed(self):
        for row in ROWS:
            name, wall_at, mode, clock, day, open_, traded = row
            with self.subTest(moment=name, after_hours=mode):
                wall = Wall(wall_at)
                peer = Peer(wall, mode, push_rate=400)
                try:
                    code = peer.server.market.stocks[STOCKS[0]].code
                    peer.connect().until(3012)
                    peer.send("<PKT><GBN>3003</GBN><SHCODE>%s</SHCODE></PKT>" % code)
                    peer.until(3003)
                    wall.advance(20)
                    later = peer.server.clock.stamp()
                    t0 = int(clock[8:10]) * 3600 + int(clock[10:12]) * 60 + int(clock[12:])
                    s = peer.server.market.by_code[code]
                    want = [hms(t[0]) for t in peer.server.market.path.trades_between(s, day, t0, t0 + 20)
                            ] if clock[:8] == day and open_ else []
                    # Closed: nothing comes however long one waits (a while
                    # here); open: every trade of the selected stock in those
                    # 20 s, once each, as soon as the stock's turn comes.
                    pushed = peer.drain(0.25)

                    def mine():
                        return [value(p, "DATA").split("|")[0] for p in pushed
                                if value(p, "RES") == "CPRC" and value(p, "STKCD") == code]
                    for _ in range(50):
                        if len(mine()) >= len(want):
                            break
                        pushed += peer.drain(0.2)
                    self.assertEqual(mine(), want)
                    market_data = [p for p in pushed if int_value(p, "GBN") in (2002, 3024)
                                   and value(p, "RES") != "JIF"]
                    self.assertEqual(bool(market_data), peer.server.clock.is_open())
                    for p in pushed:
                        if value(p, "RES") == "JIF":
                            self.assertEqual(value(p, "DATA"), "1|%d" % peer.server.clock.market_state())
                        if int_value(p, "GBN") == 2002 and value(p, "RES") in ("CPRC", "HOGA"):
                            self.assertLessEqual(day + value(p, "DATA").split("|")[0], later)
                finally:
                    peer.close()

    def test_a_session_running_past_midnight_moves_the_day_on(self):
        for mode in ("session", "closed"):
            with self.subTest(after_hours=mode):
                # Started on Thursday at 15:00, inside the hours: the wall.
                wall = Wall("20240104 150000")
                peer = Peer(wall, mode, push_rate=400)
                try:
                    wall.advance(8 * 3600 + 59 * 60)
                    code = peer.server.market.stocks[STOCKS[0]].code
                    got = Moment(peer.connect(), code)
                    self.check_stamps(("23:59", "", mode, "20240104235900", "20240104", False, True), got, peer)
                    wall.advance(120)
                    pushed = peer.drain(0.3)
                    for _ in range(50):
                        if any(int_value(p, "GBN") == 3012 for p in pushed):
                            break
                        pushed += peer.drain(0.2)
                    minutes = [value(p, "SVRTIME") for p in pushed if int_value(p, "GBN") == 999]
                    self.assertEqual(minutes, ["20240105000100"])
                    self.assertFalse([p for p in pushed if int_value(p, "GBN") in (2002, 3024)
                                      and value(p, "RES") != "JIF"])
                    dates = [p for p in pushed if int_value(p, "GBN") == 3012]
                    self.assertEqual([value(d, "DATA").split("\n")[0] for d in dates], ["20240105"])
                    master = [p for p in pushed if int_value(p, "GBN") == 3002]
                    self.assertEqual(len(master), 1)
                    minute = [p for p in pushed if int_value(p, "GBN") == 999][0]
                    # Asked again now: the new day, not yet traded, everywhere.
                    got = Moment(peer, code, (minute, master[0], dates[0]))
                    self.check_stamps(("00:01", "", mode, "20240105000100", "20240105", False, False), got, peer)
                    self.check_prices(got, code, "20240105", False, peer)
                finally:
                    peer.close()

    def test_a_restarted_peer_serves_the_same_session(self):
        # Started at the first moment and still running, or started at the
        # second: the same moment, business day and market, in the evening,
        # across the wall's midnight and across the open.
        for first_at, again_at, stamp in (("20240105 210000", "20240105 212000", "20240105102000"),
                                          ("20240104 235000", "20240105 001000", "20240104131000"),
                                          ("20240105 085500", "20240105 090500", "20240105110500")):
            with self.subTest(first=first_at, again=again_at):
                wall = Wall(first_at)
                first = Peer(wall)
                wall.advance(Wall(again_at)() - Wall(first_at)())
                second = Peer(Wall(again_at))
                try:
                    self.assertEqual(first.server.clock.stamp(), stamp)
                    self.assertEqual(second.server.clock.stamp(), first.server.clock.stamp())
                    code = first.server.market.stocks[STOCKS[1]].code
                    a = Moment(first.connect(), code)
                    b = Moment(second.connect(), code)
                    for tag in ("DT", "JIF"):
                        self.assertEqual(value(a.login, tag), value(b.login, tag), tag)
                    self.assertEqual(a.dates, b.dates)
                    self.assertEqual(a.dates[0], stamp[:8])
                    self.assertEqual(value(a.master, "DATA"), value(b.master, "DATA"))
                    for tag in ("CPKT", "CMAP", "HPKT"):
                        self.assertEqual(value(a.snapshot, tag), value(b.snapshot, tag), tag)
                    self.assertEqual(a.minutes, b.minutes)
                    self.assertEqual(a.charts, b.charts)
                finally:
                    first.close()
                    second.close()

    def test_a_replay_of_today_ends_at_the_clock(self):
        wall = Wall("20240105 210000")
        peer = Peer(wall)  # playing from 10:00
        try:
            wall.advance(15 * 60 + 7)
            code = peer.server.market.stocks[STOCKS[2]].code
            peer.connect().until(3012)
            for ymd, last in (("20240105", "101507"), ("20240104", "153000")):
                peer.send("<PKT><GBN>3001</GBN><SHCODE>%s</SHCODE><MARKET>1</MARKET><YMD>%s</YMD><HTIME>100000</HTIME>"
                          "<TYPE>HOGA</TYPE><IX>0</IX><ZIP>NO</ZIP></PKT>" % (code, ymd))
                records = []
                ticks = []
                while True:
                    chunk = peer.until(3001)
                    got = [l for l in value(chunk, "DATA").split("\r\n") if l]
                    records += got
                    ticks += [l for l in value(chunk, "CDATA").split("\r\n") if l]
                    if len(got) < 10:
                        break
                    htime = got[-1].split("^")[1]
                    peer.send("<PKT><GBN>3001</GBN><SHCODE>%s</SHCODE><MARKET>1</MARKET><YMD>%s</YMD><HTIME>%s</HTIME>"
                              "<TYPE>HOGA</TYPE><IX>1</IX><ZIP>NO</ZIP></PKT>" % (code, ymd, htime))
                self.assertLessEqual(max(r.split("^")[1] for r in records), last)
                self.assertLessEqual(max(t.split("^")[0] for t in ticks), last)
                self.assertGreater(max(r.split("^")[1] for r in records), "%06d" % (int(last) - 10))
                peer.send("<PKT><GBN>3001</GBN><SHCODE>%s</SHCODE><MARKET>1</MARKET><YMD>%s</YMD><HTIME>0</HTIME>"
                          "<TYPE>TOT</TYPE><SOC>1</SOC><ZIP>NO</ZIP></PKT>" % (code, ymd))
                summary = value(peer.until(3001, lambda t: value(t, "TYPE") == "TOT"), "DATA").split("\r\n")
                self.assertLessEqual(summary[-1].split("^")[0], ymd + last)
        finally:
            peer.close()


if __name__ == "__main__":
    unittest.main()
