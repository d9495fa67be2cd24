"""The replay data page of the local test peer's web server: "kj2_hoga_data.aspx"
of the management server, which serves a day's first recorded chunk.

Standard library only; peer.py routes it next to "/_data/log", with the data
server's market, so the page and the data server's answers share one day.

    POST /kj2_hoga_data.aspx   body "shcode=..&market=..&ymd=..&htime=.." (the
        values as the client has them, not form-encoded), the user agent
        "KJ SESSION" (403 otherwise) and a form content type (400). The
        answer, UTF-8: <PKT><GBN>3001</GBN><SHCODE/><MARKET/><YMD/><HTIME/>
        <TYPE>HOGA</TYPE><IX>0</IX><ZIP>NO</ZIP><DATA>records</DATA>
        <CDATA>ticks</CDATA></PKT> from 08:00:00 (replay_day.py), empty for
        an unknown stock; today's up to the clock's time.
    GET  /_replay/log           the requests seen, as JSON: the raw body, the
                                mode, and the records and ticks answered.
    GET  /_replay/mode?set=M    how the next answers go (until set again):
        normal      as above
        404         status 404
        stall       the headers, then 60 s of silence
        cut         half of the body, then the connection drops
        no-length   no Content-Length; the close ends the body
        oversized   a body of 64 MiB and one byte
        percent     "%" inside the records (the reply's field 3)
        split       a Korean character across the first 1023-byte block, in
                    a NOTE value before DATA
        hold        the answer waits until "/_replay/release" (at most 60 s)
    GET  /_replay/release       lets a held answer go.
"""

import json
import threading

import replay_day
from web_site import Reply

MODES = ("normal", "404", "stall", "cut", "no-length", "oversized", "percent", "split", "hold")
SPLIT_NOTE = "가나다"


def parse_form(body):
    """The fields of a body of name=value pairs, values as they are."""
    fields = {}
    for pair in body.split("&"):
        name, _, val = pair.partition("=")
        fields.setdefault(name, val)
    return fields


class ReplayPage:
    def __init__(self, mk, clock=None):
        self.mk = mk
        self.clock = clock
        self.lock = threading.Lock()
        self.mode = "normal"
        self.log_entries = []
        self.release_event = threading.Event()

    def chunk_text(self, fields, mode):
        stock = self.mk.by_code.get(fields.get("shcode", ""))
        ymd = fields.get("ymd", "")
        data = cdata = ""
        if stock is not None:
            until = self.clock.traded_until(ymd) if self.clock is not None else replay_day.WHOLE_DAY
            data, cdata = replay_day.first_chunk(self.mk, stock, ymd, until=until)
        if mode == "percent":
            data = data.replace("^H^", "^%^")
        records = len([x for x in data.split("\r\n") if x])
        ticks = len([x for x in cdata.split("\r\n") if x])
        head = "<PKT><GBN>3001</GBN>"
        note = ""
        if mode == "split":
            # The note's first character takes bytes 1022..1024 of the body.
            pad = 1022 - len((head + "<NOTE>").encode("utf-8"))
            note = "<NOTE>%s%s</NOTE>" % ("x" * pad, SPLIT_NOTE)
        text = (head + note + "<SHCODE>%s</SHCODE><MARKET>%s</MARKET><YMD>%s</YMD><HTIME>%s</HTIME>"
                "<TYPE>HOGA</TYPE><IX>0</IX><ZIP>NO</ZIP><DATA>%s</DATA><CDATA>%s</CDATA></PKT>" % (
                    fields.get("shcode", ""), fields.get("market", ""), ymd, fields.get("htime", ""), data, cdata))
        return text.encode("utf-8"), records, ticks

    def page(self, request):
        if request.method != "POST":
            return Reply(405, b"POST only")
        if request.headers.get("User-Agent") != "KJ SESSION":
            return Reply(403, b"unknown agent")
        kind = (request.headers.get("Content-Type") or "").split(";")[0].strip().lower()
        if kind != "application/x-www-form-urlencoded":
            return Reply(400, b"form body expected")
        raw = request.body.decode("utf-8", "replace")
        with self.lock:
            mode = self.mode
        body, records, ticks = self.chunk_text(parse_form(raw), mode)
        with self.lock:
            self.log_entries.append({"body": raw, "mode": mode, "records": records, "ticks": ticks})
        kind = {"Content-Type": "text/html; charset=utf-8"}
        if mode == "404":
            return Reply(404, b"no such day")
        if mode == "stall":
            return Reply(200, body, kind, stall=60)
        if mode == "cut":
            return Reply(200, body, kind, cut_after=len(body) // 2)
        if mode == "no-length":
            return Reply(200, body, kind, no_length=True)
        if mode == "oversized":
            return Reply(200, b"x" * ((64 << 20) + 1), kind)
        if mode == "hold":
            self.release_event.wait(60)
            self.release_event.clear()
        return Reply(200, body, kind)

    def set_mode(self, request):
        mode = request.query.get("set", ["normal"])[0]
        if mode not in MODES:
            return Reply(400, b"unknown mode")
        with self.lock:
            self.mode = mode
        return Reply(200, mode.encode())

    def release(self, request):
        self.release_event.set()
        return Reply(200, b"released")

    def log(self, request):
        with self.lock:
            body = json.dumps(self.log_entries, ensure_ascii=False)
        return Reply(200, body.encode("utf-8"), {"Content-Type": "application/json; charset=utf-8"})


def register(site, mk, clock=None):
    """Adds the replay data page and its log and controls to `site`; with
    the session clock a day still being traded is served as far as it has
    gone."""
    page = ReplayPage(mk, clock)
    site.route("/kj2_hoga_data.aspx", page.page)
    site.route("/_replay/log", page.log)
    site.route("/_replay/mode", page.set_mode)
    site.route("/_replay/release", page.release)
    return page
