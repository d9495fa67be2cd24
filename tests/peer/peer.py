#!/usr/bin/env python3
"""The local test peer: the data server and the management web server of the
client, played on 127.0.0.1. Standard library only. One program serves the
tests, the benchmarks and scripts/run.

    python3 tests/peer/peer.py [--data-port 0] [--http-port 0] [--seed 1]
        [--stocks 300] [--date YYYYMMDD] [--push-rate 20 | --push-rate max]
        [--push-count N] [--push-kinds cprc,hoga,jisu,jif,ymd,noise] [--push-after-scan]
        [--push-after-select] [--scan-size N]
        [--daily-lines 50] [--odd-books] [--clock HHMMSS] [--clock-rate 1]
        [--after-hours session|closed] [--stale-minutes N]
        [--holiday] [--odd-names] [--master-first]
        [--misbehave MODE] [--misbehave-on 1,3] [--misbehave-size N] [--flood-count 1000]
        [--login-host 127.0.0.1]
        [--updates SCENARIO.json] [--exit-on-eof] [--verbose]

Time: the peer's market runs on one session clock (session_clock.py). Started
from 09:30 to the close (15:30 in Seoul on weekdays) it is the wall clock;
started between a close and 09:30 of the next trading day the peer plays a
session of its own from 10:00 (where that session stands follows from the
wall, so a peer restarted at any moment, across midnight and the open too,
goes on with it), or with --after-hours closed keeps the wall clock with
the market closed outside the hours (09:00 to 15:30), pushing no trade. --clock and --clock-rate make the wall a
scenario's: that time of day when the peer starts, running at that rate;
--date gives the wall's date. The market's day is the clock's and moves on
at midnight; its prices follow one path per stock and day (price_path.py).

Port 0 takes a free port. Once both servers listen, one JSON line goes to
stdout:  {"data_port": 40001, "http_port": 40002}
--exit-on-eof stops the peer when its stdin reaches the end, so a test that
dies leaves no peer behind.

Data server: see data_server.py (modes of --misbehave: close-mid-packet,
garbage, huge, stall, vanish, refuse, flood, and the hostile inputs chart-bomb,
replay-bomb, big-master, big-scan, market-scan, post-flood; they apply to the
connections numbered in --misbehave-on, default the first; --flood-count is
the number of packets of a flood, --misbehave-size the size of a hostile
input: candle lines, records, entries or pushes). The login page names the data server by --login-host:
the dotted 127.0.0.1, or a host name such as "localhost" that the client has
to resolve.

Web server: a ThreadingHTTPServer with a route table. Other modules of this
folder plug their pages in through a function register(site, config):
    site.route(path, handler)      handler(request) -> reply
    request: .method .path .query (dict of lists) .headers .body (bytes)
    reply:   .status .body (bytes) .headers (dict), optional .cut_after (send
             that many bytes of the body, then drop the connection) and .delay
The modules tried are listed in HTTP_MODULES; a missing one is skipped.
"updates" gets the scenario of --updates (or {}); every other module gets
{"data_host": <--login-host>, "data_port": <the data server's port>}.
The peer's own page "/_data/log" answers the data server's session log as
JSON (per connection: the opening packet, the requests, the mode, the push
count and the price pushes' trades). The replay data page
"kj2_hoga_data.aspx" (replay_page.py) is routed here too, with the data
server's market, so its chunks and the data server's replay answers share
one day. The data server's later chunks of that day (replay_chunks.py) have
their log and their hold and release controls under "/_data/chunks/".
"""

import argparse
import importlib
import json
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import data_server  # noqa: E402
import replay_chunks  # noqa: E402
import replay_page  # noqa: E402
import session_clock  # noqa: E402
from web_site import Reply, Site, serve  # noqa: E402

HTTP_MODULES = ("updates", "web_login")


def register_modules(site, data_port, updates_scenario, data_host="127.0.0.1"):
    for name in HTTP_MODULES:
        try:
            module = importlib.import_module(name)
        except ImportError:
            continue
        register = getattr(module, "register", None)
        if not callable(register):
            continue
        if name == "updates":
            register(site, updates_scenario)
        else:
            register(site, {"data_host": data_host, "data_port": data_port})


def parse_args(argv):
    p = argparse.ArgumentParser(description="local test peer: data server and web server on 127.0.0.1")
    p.add_argument("--data-port", type=int, default=0)
    p.add_argument("--http-port", type=int, default=0)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--stocks", type=int, default=300)
    p.add_argument("--date", help="the business date YYYYMMDD (default: today in Seoul)")
    p.add_argument("--push-rate", default="0", help="2002 pushes per second; 'max' for as fast as possible")
    p.add_argument("--push-count", type=int, default=0, help="stop pushing after this many (0: never)")
    p.add_argument("--push-kinds", default=",".join(data_server.PUSH_KINDS))
    p.add_argument("--push-after-scan", action="store_true", help="start pushing once a scan was answered")
    p.add_argument("--push-after-select", action="store_true",
                   help="start pushing once a stock's snapshot was sent")
    p.add_argument("--daily-lines", type=int, default=50, help="DAY50 lines per scan result (at most 60)")
    p.add_argument("--odd-books", action="store_true",
                   help="some book pushes under 20 characters, some with quantities near the 32-bit limit")
    p.add_argument("--scan-size", type=int, default=0,
                   help="every scan finds this many stocks; the market grows to hold them in each market")
    p.add_argument("--misbehave", choices=data_server.MODES)
    p.add_argument("--misbehave-on", default="1", help="connection numbers, comma-separated")
    p.add_argument("--misbehave-size", type=int, default=0,
                   help="size of a hostile input (0: the mode's default; see data_server.py)")
    p.add_argument("--login-host", default="127.0.0.1", choices=("127.0.0.1", "localhost"),
                   help="how the login page names the data server")
    p.add_argument("--chart-shape", choices=data_server.CHART_SHAPES, default="normal",
                   help="chart replies: empty, with short fields, or with huge prices and volumes")
    p.add_argument("--holiday", action="store_true",
                   help="the login's date is no trading day: the business dates (3012) end before it")
    p.add_argument("--odd-names", action="store_true",
                   help="some stocks named in mixed-case ASCII, with leading digits, or sharing a name")
    p.add_argument("--master-first", action="store_true",
                   help="send the stock master (3002) before the login answer (1)")
    p.add_argument("--flood-count", type=int, default=1000, help="3002 packets a flood sends")
    p.add_argument("--clock", help="scenario wall clock: the time of day HHMMSS when the peer starts")
    p.add_argument("--clock-rate", type=float, default=1.0, help="scenario seconds per second")
    p.add_argument("--after-hours", choices=session_clock.AFTER_HOURS, default="session",
                   help="started outside the real session: play a session from 10:00, or keep the wall "
                        "clock with the market closed")
    p.add_argument("--stale-minutes", type=int, default=0,
                   help="answer this many minute-chart requests per connection with yesterday's candles")
    p.add_argument("--updates", help="scenario file for the update pages")
    p.add_argument("--exit-on-eof", action="store_true")
    p.add_argument("--verbose", action="store_true")
    args = p.parse_args(argv)
    if args.date is not None and (len(args.date) != 8 or not args.date.isdigit()):
        p.error("--date takes YYYYMMDD")
    if args.scan_size < 0 or args.scan_size > 20000:
        p.error("--scan-size takes 0 to 20000")
    kinds = [k for k in args.push_kinds.split(",") if k]
    if not kinds or any(k not in data_server.PUSH_KINDS for k in kinds):
        p.error("--push-kinds takes some of %s" % ",".join(data_server.PUSH_KINDS))
    args.push_kinds = kinds
    if not 0 <= args.daily_lines <= 60:
        p.error("--daily-lines takes 0 to 60")
    if args.clock is not None and (len(args.clock) != 6 or not args.clock.isdigit() or int(args.clock[:2]) > 23
                                   or int(args.clock[2:4]) > 59 or int(args.clock[4:]) > 59):
        p.error("--clock takes HHMMSS")
    if not args.clock_rate > 0:
        p.error("--clock-rate takes a positive number")
    args.push_rate = -1.0 if args.push_rate == "max" else float(args.push_rate)
    args.misbehave_on = [int(x) for x in args.misbehave_on.split(",") if x.strip()]
    if args.misbehave_size < 0:
        p.error("--misbehave-size takes 0 or more")
    return args


def main(argv=None):
    args = parse_args(argv)
    opts = data_server.Options(seed=args.seed, stocks=args.stocks, date=args.date, push_rate=args.push_rate,
                               push_count=args.push_count, push_kinds=args.push_kinds, misbehave=args.misbehave,
                               misbehave_on=args.misbehave_on, verbose=args.verbose,
                               push_after_scan=args.push_after_scan, flood_count=args.flood_count,
                               daily_lines=args.daily_lines, chart_shape=args.chart_shape, scan_size=args.scan_size,
                               odd_books=args.odd_books, push_after_select=args.push_after_select, clock=args.clock,
                               clock_rate=args.clock_rate, stale_minutes=args.stale_minutes,
                               holiday=args.holiday, odd_names=args.odd_names, master_first=args.master_first,
                               misbehave_size=args.misbehave_size, after_hours=args.after_hours)
    data = data_server.DataServer(opts, args.data_port).start()

    site = Site()
    site.route("/_data/log", lambda r: Reply(200, json.dumps(data.log(), ensure_ascii=False),
                                             {"Content-Type": "application/json; charset=utf-8"}))
    replay_page.register(site, data.market, data.clock)
    replay_chunks.register(site, data.chunks)
    scenario = {}
    if args.updates:
        with open(args.updates, encoding="utf-8") as f:
            scenario = json.load(f)
    register_modules(site, data.port, scenario, args.login_host)
    web = serve(site, args.http_port, args.verbose)
    # shutdown() waits for the loop to look: each test's end waited up to the
    # default half second for it.
    threading.Thread(target=web.serve_forever, kwargs={"poll_interval": 0.02}, daemon=True).start()

    print(json.dumps({"data_port": data.port, "http_port": web.server_address[1]}), flush=True)

    stop = threading.Event()
    if args.exit_on_eof:
        def watch():
            sys.stdin.read()
            stop.set()
        threading.Thread(target=watch, daemon=True).start()
    try:
        stop.wait()
    except KeyboardInterrupt:
        pass
    web.shutdown()
    web.server_close()
    data.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
