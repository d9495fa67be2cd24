"""The local test peer's web server plumbing, shared by its page modules.

Standard library only.
    Request        .method .path .query (dict of lists) .headers .body
    Reply(status, body, headers, cut_after=None, delay=0, stall=0, no_length=False)
                   cut_after: announce the full length, send that many bytes,
                   then drop the connection; delay: seconds before answering;
                   stall: seconds of silence after the headers, before the
                   body; no_length: no Content-Length, the close ends the body.
    Site()         route table of exact paths: site.route(path, handler) with
                   handler(Request) -> Reply; site.hits counts requests per
                   path (also served as JSON at "/_hits").
    serve(site, port=0, verbose=False)
                   a ThreadingHTTPServer on 127.0.0.1 (not started).
"""

import http.server
import json
import sys
import threading
import time
import urllib.parse


class Request:
    def __init__(self, method, path, query, headers, body):
        self.method = method
        self.path = path
        self.query = query
        self.headers = headers
        self.body = body


class Reply:
    def __init__(self, status=200, body=b"", headers=None, cut_after=None, delay=0, stall=0, no_length=False):
        self.status = status
        self.body = body if isinstance(body, bytes) else str(body).encode("utf-8")
        self.headers = dict(headers or {})
        self.cut_after = cut_after
        self.delay = delay
        self.stall = stall
        self.no_length = no_length


class Site:
    def __init__(self):
        self.routes = {}
        self.hits = {}
        self.lock = threading.Lock()
        self.route("/_hits", self._hits)

    def route(self, path, handler):
        with self.lock:
            self.routes[path] = handler

    def _hits(self, request):
        with self.lock:
            return Reply(200, json.dumps(self.hits), {"Content-Type": "application/json"})

    def handle(self, request):
        with self.lock:
            self.hits[request.path] = self.hits.get(request.path, 0) + 1
            handler = self.routes.get(request.path)
        if handler is None:
            return Reply(404, b"not found")
        return handler(request)


def _handler_class(site, verbose):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def _serve(self):
            parts = urllib.parse.urlsplit(self.path)
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            request = Request(self.command, urllib.parse.unquote(parts.path),
                              urllib.parse.parse_qs(parts.query, keep_blank_values=True), self.headers, body)
            try:
                reply = site.handle(request)
            except Exception as e:  # a broken page answers 500; the peer lives on
                reply = Reply(500, ("peer error: %r" % (e,)).encode())
            if reply.delay:
                time.sleep(reply.delay)
            self.send_response(reply.status)
            for k, v in reply.headers.items():
                self.send_header(k, v)
            if not reply.no_length:
                self.send_header("Content-Length", str(len(reply.body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            if self.command == "HEAD":
                return
            try:
                if reply.stall:
                    self.wfile.flush()
                    time.sleep(reply.stall)
                if reply.cut_after is not None:
                    self.wfile.write(reply.body[: reply.cut_after])
                    self.wfile.flush()
                    self.connection.shutdown(2)
                    return
                self.wfile.write(reply.body)
            except OSError:
                pass  # the client went away

        do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = _serve

        def log_message(self, fmt, *args):
            if verbose:
                sys.stderr.write("peer http: " + (fmt % args) + "\n")

    return Handler


def serve(site, port=0, verbose=False):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), _handler_class(site, verbose))
    server.daemon_threads = True
    return server
