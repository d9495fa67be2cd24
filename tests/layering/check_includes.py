#!/usr/bin/env python3
"""Fails when a toolkit-free folder includes a window folder or a toolkit header.

The toolkit-free folders build and are tested without a display (the
ThreadSanitizer and fuzz runs reach only them), so nothing in them may reach
up into the windows. Usage: check_includes.py <source root>; prints one line
per offending include (file:line: include) and exits 1 when there is any.
`--self-test` plants a bad include in a scratch tree and checks that it is
caught and that a good tree passes.
"""
import os
import re
import sys
import tempfile

TOOLKIT_FREE = ("session", "platform/core", "market/model", "chart/model", "replay/core")
# What a toolkit-free file may include from the project: the toolkit-free
# folders themselves and the decoder's C interface.
ALLOWED_PROJECT = TOOLKIT_FREE + ("decoder",)
PROJECT_TOP = ("session", "platform", "market", "chart", "replay", "controls", "shell", "updater",
               "decoder", "resources")
TOOLKIT_HEADER = re.compile(r"^(wx|gtk|gdk|glib|gio|pango|cairo|X11)/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".c")


def offences(root):
    found = []
    for folder in TOOLKIT_FREE:
        top = os.path.join(root, folder)
        for dirpath, _dirs, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(2)
                        if bad(included):
                            close = ">" if m.group(1) == "<" else '"'
                            found.append(f"{rel}:{number}: #include {m.group(1)}{included}{close}")
    return found


def bad(included):
    if TOOLKIT_HEADER.match(included):
        return True
    first = included.split("/", 1)[0]
    if first not in PROJECT_TOP or "/" not in included:
        return False
    return not any(included.startswith(folder + "/") for folder in ALLOWED_PROJECT)


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(rel, text):
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        write("session/good.h", '#include <vector>\n#include "platform/core/rect.h"\n#include "decoder/kj_comm_dec.h"\n')
        write("market/window.h", '#include <wx/window.h>\n')  # a window folder may
        if offences(root):
            print("self-test: a good tree was refused")
            return 1
        write("chart/model/planted.h", '#include "controls/button.h"\n')
        write("replay/core/planted.cpp", '#include <wx/dc.h>\n')
        write("market/model/planted.h", '  #  include "market/hoga_view.h"\n')
        write("platform/core/planted.h", '#include "platform/ui/fonts.h"\n')
        got = offences(root)
        want = {'chart/model/planted.h:1: #include "controls/button.h"',
                "replay/core/planted.cpp:1: #include <wx/dc.h>",
                'market/model/planted.h:1: #include "market/hoga_view.h"',
                'platform/core/planted.h:1: #include "platform/ui/fonts.h"'}
        if set(got) != want:
            print("self-test: planted includes not all caught:", got)
            return 1
    print("self-test: planted includes caught, the good tree passes")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = offences(argv[1])
    for line in found:
        print(f"{line}  <- a toolkit-free folder may not include a window folder or a toolkit header")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
