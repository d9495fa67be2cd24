#!/usr/bin/env python3
"""Update routes of the local test peer: the version page "boqver.aspx" and the
archives and signatures it lists, made on the fly from a scenario.

Standard library only. Used as a module by a composed peer, or on its own:

    python3 tests/peer/updates.py --port 0 --scenario s.json [--exit-on-eof]
        serves on 127.0.0.1; prints the chosen port on the first line of stdout.
        --exit-on-eof: stop when stdin reaches its end (so a test that dies
        leaves no peer behind).
    python3 tests/peer/updates.py --pubkey SEED_HEX
        prints the base64 Ed25519 public key of a 32-byte seed and exits.

Module interface
    register(site, scenario)     adds the routes of `scenario` to `site`.
    Site()                       a minimal route table; site.route(path, handler)
                                 where handler(Request) -> Reply; site.hits counts
                                 requests per path (also served as JSON at "/_hits").
    serve(site, port=0)          a ThreadingHTTPServer on 127.0.0.1 (not started).
    Request                      .method .path .query (dict of lists) .headers .body
    Reply(status, body, headers, cut_after=None, delay=0)
                                 cut_after: announce the full length, send that
                                 many bytes, then drop the connection.
    ed25519_public(seed), ed25519_sign(seed, message)   (RFC 8032; test keys only)

Scenario (a dict, or a JSON file of one)
    "seed": "64 hex digits"      test signing key; items are signed with it.
    "sequence": 1                the first signature sequence; every build of an
                                 item's file (a changed source file builds it
                                 again) signs with the next one.
    "page": "/boqver.aspx"       the version page's path.
    "reply": {                   the version page:
        "prefix": "", "between": "", "suffix": "",   text around the blocks
        "status": 200, "encoding": "utf-8" | "cp949", "cut_after": N}
    "items": [ {                 one block each, in order
        "TYPE": "FILE", "DIR": "APPPATH", "FILE": "bin\\a.txt", "CRC": "auto",
        "URL": "auto", "REG": "N", "PARAMS": " -x",
            upper-case keys are the block's tags, written in the given order;
            CRC "auto": the signed CRC-32 of the content; URL "auto": this peer's
            "/files/<index>/<name>.zip"
        "content": "text" | "content_b64": "..." | "source": "/path" | "zeros": N
            the unpacked file (read again when a source file changes)
        "mode": 0o644, "system": 3, "readonly": false
                                 Unix mode, made-by system (3 Unix, 0 DOS: no
                                 Unix mode) and read-only attribute of the
                                 single entry
        "entries": [ {"name": ..., content keys as above, "mode": ...,
                      "kind": "file" | "dir" | "symlink", "target": "...",
                      "system": 3, "readonly": false, "stored": false} ]
                                 the archive's entries instead of one entry
        "archive": "zip" | "garbage" | "bitflip" | "overlap"
                                 bitflip: the first entry is stored and one data
                                 byte is changed (bad CRC); overlap: the first
                                 entry's directory record "copies" times (40)
        "status": 200, "cut_after": N, "delay": s  how the archive is served
        "sig": "auto" | "none" | "bad" | "<base64 of the whole .sig>"
        "seq": N                 sign with this sequence instead of the next one
        "sig_content": ...       sign this text instead of the content
        "sig_name": ...          sign under this name instead of the item's FILE
    } ]

Signature file ("<archive url>.sig"), 72 bytes: the sequence (unsigned 64-bit
little-endian), then the Ed25519 signature of
    b"BOQSIG01" + sequence (8 bytes LE) + len(name) (4 bytes LE) + name + data
where name is FILE in UTF-8 with "\\" as "/" and empty and "." parts dropped.
    "routes": { "/path": {"status": 200, "body": "text", "body_b64": "...",
                "repeat": N, "headers": {...}, "delay": s, "cut_after": N,
                "stall": s, "no_length": true, "echo": true} }
            plain routes for HTTP client tests; "echo" answers with a JSON
            object of the request (method, path, query, headers, body).

The version page answers 400 unless the query has kjSeq=0 and 403 unless the
user agent is "KJ SESSION", as the real server expects them.
"""

import argparse
import base64
import hashlib
import io
import json
import os
import stat
import sys
import threading
import urllib.parse
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_site import Reply, Request, Site, serve  # noqa: E402,F401

# --- Ed25519 (RFC 8032 reference arithmetic), for signing test files only ---

_P = 2**255 - 19
_L = 2**252 + 27742317777372353535851937790883648493
_D = -121665 * pow(121666, _P - 2, _P) % _P
_SQRT_M1 = pow(2, (_P - 1) // 4, _P)


def _add(a, b):
    x1, y1, z1, t1 = a
    x2, y2, z2, t2 = b
    A = (y1 - x1) * (y2 - x2) % _P
    B = (y1 + x1) * (y2 + x2) % _P
    C = 2 * t1 * t2 * _D % _P
    D = 2 * z1 * z2 % _P
    E, F, G, H = B - A, D - C, D + C, B + A
    return (E * F % _P, G * H % _P, F * G % _P, E * H % _P)


def _mul(s, pt):
    q = (0, 1, 1, 0)
    while s > 0:
        if s & 1:
            q = _add(q, pt)
        pt = _add(pt, pt)
        s >>= 1
    return q


def _recover_x(y, sign):
    x2 = (y * y - 1) * pow(_D * y * y + 1, _P - 2, _P)
    x = pow(x2, (_P + 3) // 8, _P)
    if (x * x - x2) % _P != 0:
        x = x * _SQRT_M1 % _P
    if (x & 1) != sign:
        x = _P - x
    return x


_GY = 4 * pow(5, _P - 2, _P) % _P
_GX = _recover_x(_GY, 0)
_G = (_GX, _GY, 1, _GX * _GY % _P)


def _compress(pt):
    zi = pow(pt[2], _P - 2, _P)
    x, y = pt[0] * zi % _P, pt[1] * zi % _P
    return int.to_bytes(y | ((x & 1) << 255), 32, "little")


def _expand(seed):
    h = hashlib.sha512(seed).digest()
    a = int.from_bytes(h[:32], "little")
    a &= (1 << 254) - 8
    a |= 1 << 254
    return a, h[32:]


def ed25519_public(seed):
    a, _ = _expand(seed)
    return _compress(_mul(a, _G))


def ed25519_sign(seed, message):
    a, prefix = _expand(seed)
    pub = _compress(_mul(a, _G))
    r = int.from_bytes(hashlib.sha512(prefix + message).digest(), "little") % _L
    rs = _compress(_mul(r, _G))
    h = int.from_bytes(hashlib.sha512(rs + pub + message).digest(), "little") % _L
    return rs + int.to_bytes((r + h * a) % _L, 32, "little")


# --- HTTP plumbing ---


# --- the update scenario ---


def _content(spec):
    if "content" in spec:
        return spec["content"].encode("utf-8")
    if "content_b64" in spec:
        return base64.b64decode(spec["content_b64"])
    if "source" in spec:
        with open(spec["source"], "rb") as f:
            return f.read()
    if "zeros" in spec:
        return bytes(int(spec["zeros"]))
    return None


def _source_stamp(spec):
    if "source" in spec:
        st = os.stat(spec["source"])
        return (st.st_mtime_ns, st.st_size)
    return None


def _signed_crc(data):
    c = zlib.crc32(data) & 0xFFFFFFFF
    return c - (1 << 32) if c >= 1 << 31 else c


def _file_name(item):
    name = str(item.get("FILE", "file")).replace("\\", "/").rstrip("/").split("/")[-1]
    return name or "file"


def _signed_name(item):
    parts = str(item.get("FILE", "")).replace("\\", "/").split("/")
    return "/".join(p for p in parts if p not in ("", "."))


def _signature_file(seed, sequence, name, data):
    seq = int.to_bytes(sequence, 8, "little")
    name = name.encode("utf-8")
    message = b"BOQSIG01" + seq + int.to_bytes(len(name), 4, "little") + name + data
    return seq + ed25519_sign(seed, message)


def _overlap(raw, copies):
    """The archive with its first central-directory record repeated: every copy
    names the one local header."""
    eocd = raw.rindex(b"PK\x05\x06")
    cd_size = int.from_bytes(raw[eocd + 12:eocd + 16], "little")
    cd_at = int.from_bytes(raw[eocd + 16:eocd + 20], "little")
    first = raw[cd_at:cd_at + 46]
    length = 46 + sum(int.from_bytes(first[k:k + 2], "little") for k in (28, 30, 32))
    record = raw[cd_at:cd_at + length]
    directory = record * copies
    end = bytearray(raw[eocd:eocd + 22])
    end[8:10] = end[10:12] = int.to_bytes(copies, 2, "little")
    end[12:16] = int.to_bytes(len(directory), 4, "little")
    assert cd_size >= length
    return raw[:cd_at] + directory + bytes(end)


def _build_zip(item, data):
    entries = item.get("entries")
    if entries is None:
        entries = [{"name": _file_name(item), "mode": item.get("mode", 0o644),
                    "system": item.get("system", 3), "readonly": item.get("readonly", False),
                    "stored": item.get("archive") == "bitflip"}]
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as zf:
        for e in entries:
            kind = e.get("kind", "file")
            name = e["name"]
            if kind == "dir" and not name.endswith("/"):
                name += "/"
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 3, 4, 6))
            info.create_system = int(e.get("system", 3))
            mode = int(e.get("mode", 0o755 if kind == "dir" else 0o644))
            if kind == "dir":
                info.external_attr = ((stat.S_IFDIR | mode) << 16) | 0x10
                payload = b""
            elif kind == "symlink":
                info.external_attr = (stat.S_IFLNK | 0o777) << 16
                payload = e.get("target", "/etc/passwd").encode()
            else:
                readonly = bool(e.get("readonly", False))
                if info.create_system == 3:
                    info.external_attr = (stat.S_IFREG | (mode & ~0o222 if readonly else mode)) << 16
                else:
                    info.external_attr = 0x20 | (0x01 if readonly else 0)
                own = _content(e)
                payload = own if own is not None else data
            stored = e.get("stored", False) or kind != "file"
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            zf.writestr(info, payload)
    raw = buf.getvalue()
    if item.get("archive") == "bitflip":
        # Local header: 30 bytes, then the name and extra field, then the data.
        name_len = int.from_bytes(raw[26:28], "little")
        extra_len = int.from_bytes(raw[28:30], "little")
        at = 30 + name_len + extra_len
        raw = raw[:at] + bytes([raw[at] ^ 0x01]) + raw[at + 1:]
    if item.get("archive") == "overlap":
        raw = _overlap(raw, int(item.get("copies", 40)))
    return raw


class UpdateScenario:
    def __init__(self, scenario):
        self.scenario = scenario
        self.items = scenario.get("items", [])
        seed = scenario.get("seed")
        self.seed = bytes.fromhex(seed) if seed else None
        self.cache = {}
        self.lock = threading.Lock()
        self.next_sequence = int(scenario.get("sequence", 1))

    def _item_data(self, index):
        item = self.items[index]
        stamp = _source_stamp(item)
        with self.lock:
            hit = self.cache.get(index)
            if hit is not None and hit[0] == stamp:
                return hit[1]
        data = _content(item)
        if data is None:
            files = [e for e in item.get("entries", []) if e.get("kind", "file") == "file"]
            data = (_content(files[-1]) if files else None) or b""
        archive = _build_zip(item, data) if item.get("archive") != "garbage" else b"PK\x03\x04 this is not a zip archive"
        with self.lock:
            sequence = self.next_sequence
            self.next_sequence += 1
        sig = self._signature(item, data, int(item.get("seq", sequence)))
        built = {"data": data, "zip": archive, "sig": sig}
        with self.lock:
            self.cache[index] = (stamp, built)
        return built

    def _signature(self, item, data, sequence):
        mode = item.get("sig", "auto")
        if mode == "none":
            return None
        if mode not in ("auto", "bad"):
            return base64.b64decode(mode)
        if self.seed is None:
            return None
        signed = item["sig_content"].encode("utf-8") if "sig_content" in item else data
        name = item["sig_name"] if "sig_name" in item else _signed_name(item)
        sig = _signature_file(self.seed, sequence, name, signed)
        if mode == "bad":
            sig = sig[:8] + bytes([sig[8] ^ 0x80]) + sig[9:]
        return sig

    def _archive_path(self, index):
        return "/files/%d/%s.zip" % (index, _file_name(self.items[index]))

    def version_page(self, request):
        if request.query.get("kjSeq") != ["0"]:
            return Reply(400, b"kjSeq missing")
        if request.headers.get("User-Agent") != "KJ SESSION":
            return Reply(403, b"unknown agent")
        host = request.headers.get("Host", "127.0.0.1")
        blocks = []
        for i, item in enumerate(self.items):
            parts = ["<PKT>"]
            for key, value in item.items():
                if not key.isupper():
                    continue
                value = str(value)
                if key == "CRC" and value == "auto":
                    value = str(_signed_crc(self._item_data(i)["data"]))
                elif key == "URL" and value == "auto":
                    value = "http://%s%s" % (host, urllib.parse.quote(self._archive_path(i)))
                parts.append("<%s>%s</%s>" % (key, value, key))
            parts.append("</PKT>")
            blocks.append("".join(parts))
        reply = self.scenario.get("reply", {})
        text = reply.get("prefix", "") + reply.get("between", "").join(blocks) + reply.get("suffix", "")
        body = text.encode(reply.get("encoding", "utf-8"))
        return Reply(int(reply.get("status", 200)), body, {"Content-Type": "text/html"},
                     cut_after=reply.get("cut_after"))

    def archive(self, index, request):
        item = self.items[index]
        built = self._item_data(index)
        return Reply(int(item.get("status", 200)), built["zip"],
                     {"Content-Type": "application/zip"}, cut_after=item.get("cut_after"),
                     delay=float(item.get("delay", 0)))

    def signature(self, index, request):
        sig = self._item_data(index)["sig"]
        if sig is None:
            return Reply(404, b"no signature")
        return Reply(200, sig, {"Content-Type": "application/octet-stream"})


def _plain_route(spec):
    def handler(request):
        if spec.get("echo"):
            body = json.dumps({
                "method": request.method,
                "path": request.path,
                "query": request.query,
                "headers": {k: v for k, v in request.headers.items()},
                "body": request.body.decode("utf-8", "replace"),
            })
        elif "body_b64" in spec:
            body = base64.b64decode(spec["body_b64"])
        else:
            body = spec.get("body", "")
        if isinstance(body, str):
            body = body.encode("utf-8")
        body = body * int(spec.get("repeat", 1))
        return Reply(int(spec.get("status", 200)), body, spec.get("headers"),
                     cut_after=spec.get("cut_after"), delay=float(spec.get("delay", 0)),
                     stall=float(spec.get("stall", 0)), no_length=bool(spec.get("no_length", False)))
    return handler


def register(site, scenario):
    """Adds the version page, the archives and signatures of `scenario`, and its
    plain routes, to `site`."""
    updates = UpdateScenario(scenario)
    site.route(scenario.get("page", "/boqver.aspx"), updates.version_page)
    for i in range(len(updates.items)):
        path = updates._archive_path(i)
        site.route(path, lambda r, i=i: updates.archive(i, r))
        site.route(path + ".sig", lambda r, i=i: updates.signature(i, r))
    for path, spec in scenario.get("routes", {}).items():
        site.route(path, _plain_route(spec))
    return updates


def main(argv=None):
    parser = argparse.ArgumentParser(description="update pages of the test peer")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--scenario")
    parser.add_argument("--exit-on-eof", action="store_true")
    parser.add_argument("--pubkey", metavar="SEED_HEX")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args(argv)
    if args.pubkey:
        print(base64.b64encode(ed25519_public(bytes.fromhex(args.pubkey))).decode())
        return 0
    scenario = {}
    if args.scenario:
        with open(args.scenario, encoding="utf-8") as f:
            scenario = json.load(f)
    site = Site()
    register(site, scenario)
    server = serve(site, args.port, args.verbose)
    print(server.server_address[1], flush=True)
    if args.exit_on_eof:
        def watch():
            sys.stdin.read()
            server.shutdown()
        threading.Thread(target=watch, daemon=True).start()
    try:
        # shutdown() waits for the loop to look: each test's end waited up to
        # the default half second for it.
        server.serve_forever(poll_interval=0.02)
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
