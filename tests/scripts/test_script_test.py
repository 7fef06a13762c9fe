#!/usr/bin/env python3
"""scripts/test on a small project of its own (a copy of the script beside a CMake tree whose
stages build in a moment): after the README's install has configured build/ without tests it
still runs them; a build that fails is a row of the summary, the later stages still run, and it
exits non-zero; a run that ran no test fails. scripts/fuzz shows a build's errors, and
scripts/setup asks apt to wait for the package lock and says so.

    test_script_test.py SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = None

# Every stage of the script finds what it looks for; files beside it break one stage or empty one run.
PROJECT = r"""
cmake_minimum_required(VERSION 3.20)
project(fake C CXX)
include(CTest)
option(GRAVNEL_SANITIZE "" OFF)
option(GRAVNEL_FUZZ "" OFF)
option(GRAVNEL_BENCH "" ON)
set(GRAVNEL_WIN32_BUILD_DIR "" CACHE PATH "")
if(EXISTS ${CMAKE_SOURCE_DIR}/BREAK_OPTIMISED AND NOT GRAVNEL_SANITIZE AND NOT GRAVNEL_FUZZ AND NOT WIN32)
  add_custom_target(broken ALL COMMAND ${CMAKE_COMMAND} -E echo "deliberate build failure"
                    COMMAND ${CMAKE_COMMAND} -E false)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/BREAK_FUZZ)
  add_custom_target(fuzz_targets COMMAND ${CMAKE_COMMAND} -E echo "deliberate fuzz build failure"
                    COMMAND ${CMAKE_COMMAND} -E false)
else()
  add_custom_target(fuzz_targets)
endif()
# As in the real tree: the fuzz build holds only the fuzz runs, and only the optimised build the
# Windows checks.
if(GRAVNEL_FUZZ)
  set(labels fuzz)
elseif(GRAVNEL_WIN32_BUILD_DIR)
  set(labels unit e2e wine)
else()
  set(labels unit e2e)
endif()
if(BUILD_TESTING AND NOT WIN32)
  foreach(label IN LISTS labels)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/NO_${label})
      add_test(NAME ${label}_ok COMMAND ${CMAKE_COMMAND} -E true)
      set_tests_properties(${label}_ok PROPERTIES LABELS ${label})
    endif()
  endforeach()
endif()
"""


class ScriptsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="gravnel-scripts-test-")
        os.makedirs(os.path.join(self.dir, "scripts"))
        os.makedirs(os.path.join(self.dir, "cmake"))
        for name in ("test", "build", "test_summary.py", "fuzz", "setup"):
            shutil.copy2(os.path.join(SOURCE, "scripts", name), os.path.join(self.dir, "scripts", name))
        shutil.copy2(os.path.join(SOURCE, "cmake", "mingw-w64-x86_64.cmake"), os.path.join(self.dir, "cmake"))
        with open(os.path.join(self.dir, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def touch(self, name):
        open(os.path.join(self.dir, name), "w").close()

    def run_script(self):
        env = dict(os.environ, GRAVNEL_SKIP_SETUP="1", GRAVNEL_JOBS="2")
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            env.pop(name, None)
        p = subprocess.run([os.path.join(self.dir, "scripts", "test")], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=600)
        return p.returncode, p.stdout

    def summary(self, out):
        self.assertIn("Summary of every test run", out)
        return out[out.index("Summary of every test run"):]

    def row(self, summary, name):
        for line in summary.splitlines():
            if line.startswith("  " + name + "  "):
                return line.split()[-3:]
        self.fail(f"no row {name!r} in:\n{summary}")

    def test_after_the_readme_install_configured_build_without_tests_they_still_run(self):
        subprocess.run(["cmake", "-S", self.dir, "-B", os.path.join(self.dir, "build"), "-G", "Ninja",
                        "-DBUILD_TESTING=OFF", "-DGRAVNEL_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
        code, out = self.run_script()
        self.assertEqual(code, 0, out)
        summary = self.summary(out)
        for run in ("optimised: unit", "optimised: e2e", "Windows under Wine", "ASan+UBSan: unit",
                    "ASan+UBSan: e2e", "libFuzzer (clang)"):
            self.assertEqual(self.row(summary, run), ["1", "0", "0"], run)
        self.assertTrue(summary.rstrip().endswith("All runs passed."), summary)

    def test_a_failed_build_is_a_row_the_later_stages_still_run_and_it_exits_non_zero(self):
        self.touch("BREAK_OPTIMISED")
        code, out = self.run_script()
        self.assertNotEqual(code, 0, out)
        self.assertIn("deliberate build failure", out, "the build's own output is not shown")
        summary = self.summary(out)
        self.assertEqual(self.row(summary, "optimised: build"), ["-", "FAILED", "-"])
        self.assertEqual(self.row(summary, "ASan+UBSan: unit"), ["1", "0", "0"], "a later stage did not run")
        self.assertEqual(self.row(summary, "libFuzzer (clang)"), ["1", "0", "0"], "the last stage did not run")
        self.assertTrue(summary.rstrip().endswith("Some tests FAILED."), summary)

    def test_a_run_that_ran_no_test_fails(self):
        self.touch("NO_e2e")
        code, out = self.run_script()
        self.assertNotEqual(code, 0, out)
        summary = self.summary(out)
        self.assertEqual(self.row(summary, "optimised: e2e"), ["0", "0", "0"])
        self.assertIn("optimised: e2e: ran no test", summary)
        self.assertEqual(self.row(summary, "optimised: unit"), ["1", "0", "0"])

    def test_fuzz_shows_the_errors_of_a_build_that_fails(self):
        self.touch("BREAK_FUZZ")
        p = subprocess.run([os.path.join(self.dir, "scripts", "fuzz"), "1"], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=300, env=dict(os.environ, GRAVNEL_JOBS="2"))
        self.assertNotEqual(p.returncode, 0, p.stdout)
        self.assertIn("deliberate fuzz build failure", p.stdout)
        self.assertIn("did not build", p.stdout)

    def test_setup_waits_for_the_package_lock_and_says_so(self):
        # Stand-ins for the package tools: nothing is installed, apt-get notes how it was asked.
        fake = os.path.join(self.dir, "fakebin")
        os.makedirs(fake)
        calls = os.path.join(self.dir, "apt-calls")
        tools = {
            "dpkg-query": "exit 1",
            "apt-get": f'echo "$*" >> "{calls}"',
            "locale": "printf 'ja_JP.utf8\\nde_DE.utf8\\n'",
            "id": "echo 0",
        }
        for name, body in tools.items():
            with open(os.path.join(fake, name), "w") as f:
                f.write("#!/bin/sh\n" + body + "\n")
            os.chmod(os.path.join(fake, name), 0o755)
        env = dict(os.environ, PATH=fake + ":/usr/bin:/bin", GRAVNEL_APT_LOCK_WAIT="123")
        p = subprocess.run([os.path.join(self.dir, "scripts", "setup")], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=60)
        self.assertEqual(p.returncode, 0, p.stdout)
        self.assertRegex(p.stdout, r"waits for it \(at most 123 s\)")
        with open(calls) as f:
            asked = f.read().splitlines()
        self.assertEqual(len(asked), 2, asked)
        for line in asked:
            self.assertTrue(line.startswith("-o DPkg::Lock::Timeout=123 "), line)
        self.assertIn(" lintian", asked[1])


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main(verbosity=2)
