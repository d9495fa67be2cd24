"""The login pages of the local test peer's web server: "login_yul.aspx" of
the management server and the member site's lost-password page.

Standard library only; plugged into peer.py through register(site, config).

    POST /login_yul.aspx   form fields id, pwd, mac (UTF-8, form-encoded).
        Any non-empty ID with the password "demo" is accepted:
            <PKT><RTN>OK</RTN><IP>data host</IP><PORT>data port</PORT></PKT>
        any other password gets a refusal text in RTN. The answer needs the
        user agent "KJ SESSION" (403 otherwise) and a form body (400).
    GET  /member/lost.aspx the lost-password page (plain HTML).
    GET  /_login/log       the logins seen, as JSON: id, mac, accepted and
                           the SHA-256 of the decoded password (never the
                           password itself), so tests can check that any
                           password arrives unchanged.

config: {"data_host": "127.0.0.1", "data_port": N}; optional "password"
(default "demo") and "refusal" (the refusal text).
"""

import hashlib
import json
import threading
import urllib.parse

from web_site import Reply

DEMO_PASSWORD = "demo"
REFUSAL = "아이디 또는 비밀번호가 맞지 않습니다."
LOST_PAGE = """<!DOCTYPE html>
<html lang="ko"><head><meta charset="utf-8"><title>비밀번호 찾기</title></head>
<body><h1>비밀번호 찾기</h1>
<p>테스트 서버입니다. 데모 계정의 비밀번호는 demo 입니다.</p></body></html>
"""


class LoginPages:
    def __init__(self, config, reply_class=Reply):
        self.host = config.get("data_host", "127.0.0.1")
        self.port = int(config.get("data_port", 0))
        self.password = config.get("password", DEMO_PASSWORD)
        self.refusal = config.get("refusal", REFUSAL)
        self.Reply = reply_class
        self.lock = threading.Lock()
        self.logins = []

    def login(self, request):
        if request.method != "POST":
            return self.Reply(405, b"POST only")
        if request.headers.get("User-Agent") != "KJ SESSION":
            return self.Reply(403, b"unknown agent")
        kind = (request.headers.get("Content-Type") or "").split(";")[0].strip().lower()
        if kind != "application/x-www-form-urlencoded":
            return self.Reply(400, b"form body expected")
        try:
            fields = urllib.parse.parse_qs(request.body.decode("ascii"), keep_blank_values=True,
                                           strict_parsing=True, encoding="utf-8", errors="strict")
        except (UnicodeDecodeError, ValueError):
            return self.Reply(400, b"malformed form body")
        names = [pair.split("=", 1)[0] for pair in request.body.decode("ascii").split("&")]
        user = fields.get("id", [""])[0]
        password = fields.get("pwd", [""])[0]
        mac = fields.get("mac", [""])[0]
        accepted = bool(user) and password == self.password
        with self.lock:
            self.logins.append({"id": user, "mac": mac, "accepted": accepted, "fields": names,
                                "pwd_sha256": hashlib.sha256(password.encode("utf-8")).hexdigest()})
        if accepted:
            body = "<PKT><RTN>OK</RTN><IP>%s</IP><PORT>%d</PORT></PKT>" % (self.host, self.port)
        else:
            body = "<PKT><RTN>%s</RTN></PKT>" % self.refusal
        return self.Reply(200, body.encode("utf-8"), {"Content-Type": "text/html; charset=utf-8"})

    def lost(self, request):
        return self.Reply(200, LOST_PAGE.encode("utf-8"), {"Content-Type": "text/html; charset=utf-8"})

    def log(self, request):
        with self.lock:
            body = json.dumps(self.logins, ensure_ascii=False)
        return self.Reply(200, body.encode("utf-8"), {"Content-Type": "application/json; charset=utf-8"})


def register(site, config):
    """Adds the login page, the lost-password page and the login log to `site`."""
    pages = LoginPages(config)
    site.route("/login_yul.aspx", pages.login)
    site.route("/member/lost.aspx", pages.lost)
    site.route("/_login/log", pages.log)
    return pages
