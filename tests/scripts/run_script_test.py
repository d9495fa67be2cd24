#!/usr/bin/env python3
"""scripts/run as a newcomer meets it, without a real build: the script runs
from a copy of the tree whose build tool is a stand-in (a "cmake" first on
PATH that prints the build tool's step lines and makes a "YUL" that notes
what it found in its folder and ends). The test peer is the real one.

Standard library only; run directly or through ctest."""

import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "peer"))
import market  # noqa: E402

# The stand-in build tool. "--build" prints its first step, then waits until
# the test has seen progress on the script's output (or 20 s pass), then
# makes the programs and ends; FAKE_BUILD=fail makes it fail after its first
# step. It leaves "build-ended" beside itself when it ends. Its "YUL" keeps a
# copy of the recent-stock file it found and the list of its open files.
FAKE_CMAKE = r"""#!/usr/bin/env bash
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ "$1" != --build ]; then
  while [ $# -gt 0 ]; do [ "$1" = -B ] && { mkdir -p "$2"; : >"$2/build.ninja"; }; shift; done
  exit 0
fi
build=$2
echo "[0/2] Re-checking globbed directories..."
if [ -x "$build/bin/YUL" ]; then echo "ninja: no work to do."; exit 0; fi
echo "[1/3] Building CXX object shell/CMakeFiles/yul_shell.dir/yul_app.cpp.o"
if [ "${FAKE_BUILD:-}" = fail ]; then
  echo "yul_app.cpp:1:1: error: the stand-in build fails here"
  echo "ninja: build stopped: subcommand failed."
  : >"$here/build-ended"
  exit 1
fi
for _ in $(seq 200); do [ -e "$here/progress-seen" ] && break; sleep 0.1; done
echo "[2/3] Linking CXX shared library bin/KJCommDEC.so"
mkdir -p "$build/bin"
: >"$build/bin/KJCommDEC.so"
printf '#!/bin/sh\ncd "$(dirname "$0")"\nif [ -e sch.dat ]; then cp sch.dat YUL.saw-sch.dat; fi\nls -l /proc/self/fd/ >YUL.saw-fds\n' >"$build/bin/YUL"
chmod +x "$build/bin/YUL"
echo "[3/3] Linking CXX executable bin/YUL"
: >"$here/build-ended"
"""


def utf16_file(lines):
    return ("\ufeff" + "".join(l + "\r\n" for l in lines)).encode("utf-16-le")


class ScriptsRun(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="yul-run-test-")
        self.root = os.path.join(self.tmp, "yul")
        os.makedirs(os.path.join(self.root, "scripts"))
        for name in ("run", "lib-progress.sh"):
            shutil.copy2(os.path.join(SOURCE, "scripts", name), os.path.join(self.root, "scripts", name))
        with open(os.path.join(self.root, "scripts", "install-deps"), "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(os.path.join(self.root, "scripts", "install-deps"), 0o755)
        shutil.copytree(os.path.join(SOURCE, "tests", "peer"), os.path.join(self.root, "tests", "peer"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        self.tools = os.path.join(self.tmp, "tools")
        os.makedirs(self.tools)
        with open(os.path.join(self.tools, "cmake"), "w") as f:
            f.write(FAKE_CMAKE)
        os.chmod(os.path.join(self.tools, "cmake"), 0o755)
        self.bin = os.path.join(self.root, "build", "release", "bin")
        self.env = dict(os.environ, PATH=self.tools + os.pathsep + os.environ.get("PATH", ""), DISPLAY=":99")
        self.env.pop("FAKE_BUILD", None)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def mark(self, name):
        return os.path.join(self.tools, name)

    def run_script(self, env=None):
        """Runs scripts/run with its output in a pipe, as a log or CI keeps
        it. Returns (exit code, output, whether a progress line came before
        the build ended)."""
        out, early = [], False
        with subprocess.Popen([os.path.join(self.root, "scripts", "run")], env=env or self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True) as proc:
            for line in proc.stdout:
                out.append(line)
                if line.startswith("scripts/run: building, step"):
                    early = early or not os.path.exists(self.mark("build-ended"))
                    open(self.mark("progress-seen"), "w").close()
            rc = proc.wait(timeout=120)
        return rc, "".join(out), early

    def test_a_first_run_says_it_builds_and_shows_progress_before_the_build_ends(self):
        rc, out, early = self.run_script()
        self.assertEqual(rc, 0, out)
        self.assertIn("the first run builds the program", out)
        self.assertTrue(early, "no progress line before the build ended:\n" + out)
        self.assertIn("scripts/run: building, step 3 of 3", out)
        self.assertLess(out.index("first run builds"), out.index("building, step 1 of 3"))
        self.assertNotIn("step 0 of", out)
        # Every line of the build tool is in the log, none on the screen.
        with open(os.path.join(self.root, "build", "release", "run-build.log")) as f:
            log = f.read()
        self.assertIn("[2/3] Linking CXX shared library bin/KJCommDEC.so", log)
        self.assertNotIn("[2/3]", out)

        # A later run: nothing to build, no word of a first build.
        os.remove(self.mark("build-ended"))
        rc, out, _ = self.run_script()
        self.assertEqual(rc, 0, out)
        self.assertNotIn("first run builds", out)
        self.assertNotIn("building, step", out)

    def test_a_failed_build_shows_the_tail_of_its_log(self):
        rc, out, _ = self.run_script(dict(self.env, FAKE_BUILD="fail"))
        self.assertNotEqual(rc, 0)
        self.assertIn("error: the stand-in build fails here", out)
        self.assertIn("the build failed (whole log: ", out)

    def test_a_fresh_folder_gets_a_recent_stock_of_the_peers_market(self):
        rc, out, _ = self.run_script()
        self.assertEqual(rc, 0, out)
        with open(os.path.join(self.bin, "YUL.saw-sch.dat"), "rb") as f:
            data = f.read()
        # As the program writes it: byte-order mark, UTF-16 LE, one packet
        # per line ending CR LF.
        self.assertTrue(data.startswith(b"\xff\xfe"), data[:8])
        text = data[2:].decode("utf-16-le")
        self.assertTrue(text.endswith("\r\n"))
        lines = text[:-2].split("\r\n")
        self.assertEqual(len(lines), 1, lines)
        line = lines[0]
        self.assertRegex(line, r"^<PKT><GBN>0</GBN><SHCODE>\d{6}</SHCODE><HNAME>[^<]+</HNAME><MARKET>[12]</MARKET>"
                               r"<ETFGUBUN>[01]</ETFGUBUN><ET_SJKRATE>0</ET_SJKRATE></PKT>$")
        code = line.split("<SHCODE>")[1][:6]
        stock = market.Market().by_code.get(code)  # the peer's market as scripts/run starts it
        self.assertIsNotNone(stock, code)
        self.assertIn("<HNAME>%s</HNAME><MARKET>%d</MARKET>" % (stock.name, stock.market), line)

    def test_a_folder_with_a_recent_stock_file_keeps_it(self):
        os.makedirs(self.bin)
        mine = utf16_file(["<PKT><GBN>0</GBN><SHCODE>000001</SHCODE><HNAME>내 종목</HNAME><MARKET>2</MARKET>"
                           "<ETFGUBUN>0</ETFGUBUN><ET_SJKRATE>0</ET_SJKRATE></PKT>", "not a packet"])
        with open(os.path.join(self.bin, "sch.dat"), "wb") as f:
            f.write(mine)
        rc, out, _ = self.run_script()
        self.assertEqual(rc, 0, out)
        with open(os.path.join(self.bin, "sch.dat"), "rb") as f:
            self.assertEqual(f.read(), mine)

    def test_the_program_holds_no_pipe_of_the_peer(self):
        rc, out, _ = self.run_script()
        self.assertEqual(rc, 0, out)
        with open(os.path.join(self.bin, "YUL.saw-fds")) as f:
            listing = f.read()
        # "l-wx------ 1 user user 64 Jan 5 09:00 10 -> pipe:[123]": beyond
        # stdin, stdout and stderr the program got no pipe.
        pipes = [l for l in listing.splitlines() if "-> pipe:" in l and int(l.split(" -> ")[0].split()[-1]) > 2]
        self.assertEqual(pipes, [], listing)

    def test_a_terminal_sees_one_line_that_updates(self):
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(os.path.join(self.root, "scripts", "run"), ["run"], self.env)
        out = b""
        deadline = time.time() + 120
        while time.time() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.2)
            if ready:
                try:
                    chunk = os.read(fd, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                out += chunk
                if b"\r\x1b[K[1/3] " in out and not os.path.exists(self.mark("progress-seen")):
                    open(self.mark("progress-seen"), "w").close()
        _, status = os.waitpid(pid, 0)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0, out)
        self.assertIn(b"\r\x1b[K[1/3] Building CXX object", out)
        self.assertIn(b"\r\x1b[K[3/3] Linking CXX executable bin/YUL\r\n", out)
        self.assertNotIn(b"building, step", out)


if __name__ == "__main__":
    unittest.main()
