#!/usr/bin/env bash
# Runs the drawing benchmark on a private Xvfb at 1920x1080 and at 3840x2160 and prints each
# median beside its peer (the reference pipeline: pixman's fill and nearest scale, our text engine
# into a bitmap, a bare XShmPutImage), with the ratio and a verdict where there is a goal.
# bench/draw_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
bin="$build/bench/draw_bench"
[ -x "$bin" ] || { echo "draw_bench.sh: build first ($bin missing)" >&2; exit 1; }
. "$root/bench/lib/bench.sh"
bench_work

run_at() {
  local size=$1
  start_xvfb "$size"
  echo "== ${size}"
  # Repetitions of all the benchmarks are interleaved in random order, so that a change in what
  # the rest of this shared machine does falls on ours and on the peers alike.
  local common=(--benchmark_repetitions=21 --benchmark_report_aggregates_only=true
                --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 --benchmark_format=json)
  "$bin" "${common[@]}" >"$work/out.json" 2>"$work/err.log" ||
    cat "$work/err.log" >&2
  # Our own paths again on the SSE2 baseline, to show what the AVX2 path is worth.
  GRAVNEL_VECTORS=sse2 "$bin" "${common[@]}" \
    --benchmark_filter='^(WholePictureServerIdle|ReferenceTick|FillOurs|FillPixman|EnlargeOurs|EnlargePixmanNearest|Shrink)' \
    >"$work/sse2.json" 2>>"$work/err.log" || cat "$work/err.log" >&2
  grep -m1 "^screen" "$work/err.log" | sed "s/^/  /" || true
  stop_xvfb
  python3 - "$work/out.json" "$work/sse2.json" <<'PY'
import json, sys
def medians(path):
    med = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            med[b["run_name"]] = b["real_time"]  # milliseconds
    return med
# (ours, peer, goal or None)
pairs = [("WholePictureServerIdle", "ReferenceTick", 1.0),
         ("FillOurs", "FillPixman", None),
         ("Render", "TextReference", None),
         ("EnlargeOurs", "EnlargePixmanNearest", None),
         ("ShrinkOursAnd", "ShrinkPixmanNearest", 2.0),
         ("PresentOurs", "PresentBareXShmPutImage", None)]
for label, path in [("widest vectors", sys.argv[1]), ("GRAVNEL_VECTORS=sse2", sys.argv[2])]:
    med = medians(path)
    print(f"  -- {label}")
    for ours, peer, goal in pairs:
        if ours not in med or peer not in med:
            continue
        r = med[ours] / med[peer]
        verdict = ("PASS" if r <= goal else "FAIL") + f" (goal <= {goal}x)" if goal else "(no goal of its own)"
        print(f"  {ours:24s} {med[ours]:8.3f} ms  {peer:24s} {med[peer]:8.3f} ms  {r:5.2f}x  {verdict}")
    if "WholePicture" in med:
        print(f"  {'WholePicture':24s} {med['WholePicture']:8.3f} ms  (back to back, the server busy with the last one)")
PY
}

run_at 1920x1080
run_at 3840x2160
