#!/usr/bin/env python3
"""The layering check on trees made to test it: fixtures/violations breaks every rule, each broken
line marked "// expect: RULE", and the check must name exactly those lines; fixtures/clean keeps
every rule, including the allowed cases next to each, and must pass."""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "check_layering.py")
sys.path.insert(0, HERE)
import check_layering  # noqa: E402

EXPECT = re.compile(r"//\s*expect:\s*(\w+)")
REPORTED = re.compile(r"^(\S+):(\d+): \[(\w+)\] ")


def expected(root):
    found = set()
    for dirpath, _, filenames in os.walk(root):
        for name in filenames:
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = EXPECT.search(line)
                    if m:
                        found.add((os.path.relpath(path, root), number, m.group(1)))
    return found


def run(root):
    result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    reported = set()
    for line in result.stdout.splitlines():
        m = REPORTED.match(line)
        if not m:
            raise AssertionError(f"a line that names no violation: {line!r}")
        reported.add((m.group(1), int(m.group(2)), m.group(3)))
    return result.returncode, reported, result.stdout


def main():
    failures = []
    violations = os.path.join(HERE, "fixtures", "violations")
    clean = os.path.join(HERE, "fixtures", "clean")

    want = expected(violations)
    rules = {r[0] for r in check_layering.HEADER_RULES} | {"system", "order", "ifdef", "platform"}
    uncovered = rules - {rule for _, _, rule in want}
    if uncovered:
        failures.append(f"no fixture breaks the rule(s) {sorted(uncovered)}")
    code, got, out = run(violations)
    if code != 1:
        failures.append(f"the violations fixture exited {code}, not 1:\n{out}")
    for v in sorted(want - got):
        failures.append(f"not reported: {v[0]}:{v[1]} [{v[2]}]")
    for v in sorted(got - want):
        failures.append(f"reported without being a violation: {v[0]}:{v[1]} [{v[2]}]")

    code, got, out = run(clean)
    if code != 0 or got:
        failures.append(f"the clean fixture exited {code} with:\n{out}")


    for f in failures:
        print(f)
    if not failures:
        print(f"{len(want)} violations named, clean tree passes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
