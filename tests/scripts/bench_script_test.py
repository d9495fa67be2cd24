#!/usr/bin/env python3
"""scripts/bench over stand-in benchmark programs: the script runs from a copy
of the tree whose build tool is a stand-in (a "cmake" first on PATH that does
nothing) and whose Release folder holds small shell programs in place of the
benchmarks: one that ends with an error, one that outlasts its bound (with a
child of its own), and ones that end well with their goal lines.

Standard library only; run directly or through ctest."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

ENDS_WITH_AN_ERROR = r"""#!/bin/sh
echo "BM_Broken   ERROR OCCURRED: 'the stand-in could not measure'"
exit 1
"""

# Says it started, leaves a child that would outlive it, and hangs.
HANGS = r"""#!/bin/sh
echo "started"
sleep 300 &
echo $! >"$0.child"
wait
echo "ratio never printed  1.000  (goal >= 1.00) met"
"""


def ends_well(label):
    return "#!/bin/sh\necho \"BM_Fine  12 ms\"\necho \"ratio %s  2.000  (goal >= 1.00) met\"\n" % label


class ScriptsBench(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="yul-bench-test-")
        self.root = os.path.join(self.tmp, "yul")
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy2(os.path.join(SOURCE, "scripts", "bench"), os.path.join(self.root, "scripts", "bench"))
        self.write(os.path.join(self.root, "scripts", "install-deps"), "#!/bin/sh\nexit 0\n")
        self.tools = os.path.join(self.tmp, "tools")
        os.makedirs(self.tools)
        self.write(os.path.join(self.tools, "cmake"), "#!/bin/sh\nexit 0\n")
        self.bin = os.path.join(self.root, "build", "release", "bin")
        os.makedirs(self.bin)
        self.env = dict(os.environ, PATH=self.tools + os.pathsep + os.environ.get("PATH", ""), BENCH_TIMEOUT="2")

    def tearDown(self):
        # A hung program's child that the script left running (checked to be
        # that child: its number might have been given to another process).
        child = self.hung_child()
        if child is not None and self.alive(child):
            try:
                with open("/proc/%d/cmdline" % child, "rb") as f:
                    if f.read() == b"sleep\0" + b"300\0":
                        os.kill(child, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(self.tmp, ignore_errors=True)

    def hung_child(self):
        try:
            with open(os.path.join(self.bin, "b_hangs_bench.child")) as f:
                return int(f.read())
        except (OSError, ValueError):
            return None

    @staticmethod
    def write(path, text):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def program(self, name, text):
        self.write(os.path.join(self.bin, name), text)

    def run_script(self):
        done = subprocess.run([os.path.join(self.root, "scripts", "bench")], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, timeout=120)
        return done.returncode, done.stdout

    def test_a_failed_and_a_hung_program_are_reported_and_the_later_ones_still_run(self):
        self.program("a_error_bench", ENDS_WITH_AN_ERROR)
        self.program("b_hangs_bench", HANGS)
        self.program("c_later_bench", ends_well("the later one"))
        rc, out = self.run_script()
        self.assertNotEqual(rc, 0, out)
        self.assertIn("== c_later_bench", out)
        summary = out[out.index("== summary"):]
        self.assertIn("a_error_bench\n  BM_Broken   ERROR OCCURRED: 'the stand-in could not measure'\n", summary)
        self.assertIn("c_later_bench\n  ratio the later one  2.000  (goal >= 1.00) met\n", summary)
        self.assertIn("2 of 3 programs did not end well:\n", summary)
        self.assertIn("  a_error_bench: failed (exit status 1)\n", summary)
        self.assertIn("  b_hangs_bench: timed out after 2 s\n", summary)
        self.assertNotIn("c_later_bench:", summary)
        self.assertNotIn("ratio never printed", out)
        # Stopped with its child: nothing of it is left running.
        child = self.hung_child()
        self.assertIsNotNone(child, out)
        deadline = time.time() + 30
        while time.time() < deadline and self.alive(child):
            time.sleep(0.1)
        self.assertFalse(self.alive(child), "the hung program's child still runs")

    def test_programs_that_end_well_give_their_goal_lines_and_success(self):
        self.program("a_first_bench", ends_well("the first"))
        self.program("b_second_bench", ends_well("the second"))
        rc, out = self.run_script()
        self.assertEqual(rc, 0, out)
        summary = out[out.index("== summary"):]
        self.assertIn("a_first_bench\n  ratio the first  2.000  (goal >= 1.00) met\n", summary)
        self.assertIn("b_second_bench\n  ratio the second  2.000  (goal >= 1.00) met\n", summary)
        self.assertIn("all 2 programs ran to their end", summary)

    @staticmethod
    def alive(pid):
        try:
            with open("/proc/%d/stat" % pid) as f:
                return f.read().split(") ")[-1][0] != "Z"
        except OSError:
            return False


if __name__ == "__main__":
    unittest.main()
