"""What the peer's own tests share: a wall clock the test moves, and the
data server on it with one client connection that reads its packets.

Standard library only."""

import base64
import datetime
import os
import socket
import sys
import time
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


def decode(text):
    return zlib.decompress(base64.b64decode(text)).decode("utf-8")


value = data_server.value
int_value = data_server.int_value


class Peer:
    """The data server on `wall`, and one client connection to it."""

    def __init__(self, wall, after_hours="session", seed=4, stocks=30, **options):
        opts = data_server.Options(seed=seed, stocks=stocks, wall=wall, after_hours=after_hours, **options)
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

    def next(self, timeout=20):
        self.sock.settimeout(timeout)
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
            if int_value(text, "GBN") == gbn and test(text):
                return text

    def drain(self, seconds):
        """Every packet that arrives within `seconds`."""
        out = []
        end = time.monotonic() + seconds
        try:
            while True:
                while b"\0" in self.buf:
                    raw, self.buf = self.buf.split(b"\0", 1)
                    out.append(raw.decode("utf-8"))
                left = end - time.monotonic()
                if left <= 0:
                    break
                self.sock.settimeout(left)
                chunk = self.sock.recv(65536)
                if not chunk:
                    break
                self.buf += chunk
        except socket.timeout:
            pass
        return out

    def chart(self, code, period, count=1200):
        self.send("<PKT><GBN>3011</GBN><STKCD>%s</STKCD><TM>%s</TM><CHART_ID>2</CHART_ID><CNT>%d</CNT></PKT>"
                  % (code, period, count))
        reply = self.until(3011, lambda t: value(t, "TM") == period)
        lines = [l.split("|") for l in decode(value(reply, "DATA")).split("\n") if l]
        return [[int(f) for f in l] for l in lines], value(reply, "CPKT")
