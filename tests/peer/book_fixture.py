#!/usr/bin/env python3
"""Writes the order-book fixture that the tests, the benchmarks and the
gallery read: one stock of the seeded market (the KOSPI stock nearest 10,000,
so its book crosses the tick change there) as the data server sends it.

    python3 tests/peer/book_fixture.py [DIR]    (default tests/market_model/fixtures)

Files, UTF-8:
  book_master.pkt     the stock's master entry (3002)
  book_snapshot.pkt   the 3003 snapshot (its values hold line breaks)
  book_pushes.pkt     2002 "HOGA" pushes, one per line, the price moving
                      between them as the live feed moves it
The market's business date is 20240105.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import data_server  # noqa: E402
import market  # noqa: E402

PUSHES = 300
START = 9 * 3600 + 30 * 60  # 09:30:00


def hhmmss(seconds):
    return (seconds // 3600) * 10000 + (seconds // 60 % 60) * 100 + seconds % 60


def history_lines(stock, date, rng):
    """30 levels either side of the price, stepped like the book line, at
    made-up times of the morning: a fixture of its own, apart from the
    peer's day."""
    prices = {0: stock.price}
    for k in range(1, 31):
        prices[k] = prices[k - 1] + market.tick_size(prices[k - 1], stock.market, stock.etf)
        below = prices[-(k - 1)]
        prices[-k] = below - market.tick_size(below, stock.market, stock.etf) if below > 0 else 0
    lines = []
    for k in range(-30, 31):
        price = prices[k]
        if price <= 0:
            continue
        t = "%s09%02d%02d" % (date, rng.randrange(0, 60), rng.randrange(0, 60))
        if k <= 0:
            lines.append("%s|%d|%d|0" % (t, price, rng.randrange(100, 30000)))
        else:
            lines.append("%s|%d|0|%d" % (t, price, rng.randrange(100, 30000)))
    return "\n".join(lines)


def snapshot_values(mk, stock, at, rng):
    trades = "\n".join(stock.quote_line(at, rng.randrange(1, 300), rng.choice("+-")) for _ in range(20))
    return [("SHCODE", stock.code), ("CPKT", stock.quote_line(at)), ("HMAP", history_lines(stock, mk.date, rng)),
            ("HPKT", stock.book_line(at, rng)), ("CMAP", trades)]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "market_model", "fixtures")
    os.makedirs(out, exist_ok=True)
    mk = market.Market(seed=1)
    stock = min((s for s in mk.stocks if s.market == 1 and not s.etf), key=lambda s: (abs(s.base - 10000), s.code))
    rng = random.Random("book-fixture:1")
    snapshot = data_server.packet(3003, *snapshot_values(mk, stock, hhmmss(START), rng))
    pushes = []
    for i in range(PUSHES):
        if i % 10 == 9:
            mk.move(stock)
        pushes.append(data_server.packet(2002, ("RES", "HOGA"), ("STKCD", stock.code),
                                         ("DATA", stock.book_line(hhmmss(START + 1 + i), rng))))
    with open(os.path.join(out, "book_master.pkt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(stock.master_text() + "\n")
    with open(os.path.join(out, "book_snapshot.pkt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(snapshot)
    with open(os.path.join(out, "book_pushes.pkt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(pushes) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
