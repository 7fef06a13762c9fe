#!/usr/bin/env python3
"""One summary over several ctest runs: passed, failed and skipped per run, then each skipped test
with its reason (the message of GTEST_SKIP) and each failed test.

    scripts/test_summary.py RESULTS.xml=NAME... !NAME=WHY...

RESULTS.xml is what `ctest --output-junit` wrote; !NAME=WHY is a step that failed outside ctest
(a build), a row of its own. The rows keep the order of the arguments. Exits 1 when a run failed,
left no results or ran no test, or when any step failed.
"""

import sys
import xml.etree.ElementTree as ET


def skip_reason(case):
    """GoogleTest prints "file:line: Skipped", the message, then "[  SKIPPED ]"."""
    out = case.findtext("system-out") or ""
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            message = []
            for follow in lines[i + 1:]:
                if follow.startswith("[  SKIPPED ]"):
                    break
                message.append(follow.strip())
            text = " ".join(m for m in message if m)
            return text or "skipped without a message"
    skipped = case.find("skipped")
    if case.get("status") == "disabled":
        return "disabled"
    return skipped.get("message") if skipped is not None and skipped.get("message") else "not run"


def read_run(path):
    passed, failed, skipped = [], [], []
    for case in ET.parse(path).getroot().iter("testcase"):
        name = case.get("name")
        status = case.get("status")
        if status == "run":
            passed.append(name)
        elif status == "fail":
            failed.append(name)
        elif status == "disabled" or (case.find("skipped") is not None and
                                      case.find("skipped").get("message") == "SKIP_REGULAR_EXPRESSION_MATCHED"):
            skipped.append((name, skip_reason(case)))
        else:  # not run for another reason (no executable, a missing fixture): a failure
            failed.append(name + " (not run)")
    return passed, failed, skipped


def main(args):
    ok = True
    rows, skips, failures = [], [], []
    for arg in args:
        path, _, name = arg.partition("=")
        if path.startswith("!"):
            rows.append((path[1:], "-", "FAILED", "-"))
            failures.append((path[1:], name))
            ok = False
            continue
        try:
            passed, failed, skipped = read_run(path)
        except (OSError, ET.ParseError) as e:
            rows.append((name, "-", "-", "-"))
            failures.append((name, f"no results ({e})"))
            ok = False
            continue
        rows.append((name, len(passed), len(failed), len(skipped)))
        if not (passed or failed or skipped):
            # "No tests were found": a run that tested nothing has not passed.
            failures.append((name, "ran no test"))
            ok = False
        skips += [(name, test, reason) for test, reason in skipped]
        failures += [(name, test) for test in failed]
        ok = ok and not failed
    width = max([len("run")] + [len(r[0]) for r in rows])
    print()
    print("Summary of every test run")
    print(f"  {'run':<{width}}  {'passed':>6}  {'failed':>6}  {'skipped':>7}")
    for name, p, f, s in rows:
        print(f"  {name:<{width}}  {p:>6}  {f:>6}  {s:>7}")
    if skips:
        print("Skipped:")
        for name, test, reason in skips:
            print(f"  {name}: {test}: {reason}")
    if failures:
        print("Failed:")
        for name, test in failures:
            print(f"  {name}: {test}")
    print("All runs passed." if ok else "Some tests FAILED.")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
