#!/usr/bin/env bash
# Runs the drawing benchmark on a private Xvfb at 1920x1080 and at 3840x2160 and prints each
# median beside its peer (the reference pipeline: pixman's fill and nearest scale, our text engine
# into a bitmap, a bare XShmPutImage), with their ratio. Then the first tick of the show in a fresh
# process beside its steady tick, and the same of the reference tick, at 1920x1080, 3840x2160 and
# 7680x4320: min/median/max of FIRST_TICK_RUNS fresh processes (default 7).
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
pairs = [("WholePictureServerIdle", "ReferenceTick"),
         ("FillOurs", "FillPixman"),
         ("Render", "TextReference"),
         ("EnlargeOurs", "EnlargePixmanNearest"),
         ("ShrinkOursAnd", "ShrinkPixmanNearest"),
         ("PresentOurs", "PresentBareXShmPutImage")]
for label, path in [("widest vectors", sys.argv[1]), ("GRAVNEL_VECTORS=sse2", sys.argv[2])]:
    med = medians(path)
    print(f"  -- {label}")
    for ours, peer in pairs:
        if ours not in med or peer not in med:
            continue
        r = med[ours] / med[peer]
        print(f"  {ours:24s} {med[ours]:8.3f} ms  {peer:24s} {med[peer]:8.3f} ms  {r:5.2f}x")
    if "WholePicture" in med:
        print(f"  {'WholePicture':24s} {med['WholePicture']:8.3f} ms  (back to back, the server busy with the last one)")
PY
}

# first_ticks SIZE: the first and the steady ticks of fresh processes, each on a fresh server.
first_ticks() {
  local size=$1 runs=${FIRST_TICK_RUNS:-7}
  : >"$work/first"
  for _ in $(seq "$runs"); do
    start_xvfb "$size"
    "$bin" --first-tick >>"$work/first" 2>>"$work/err.log" || { cat "$work/err.log" >&2; exit 1; }
  done
  stop_xvfb
  python3 - "$size" "$runs" "$work/first" <<'PY'
import statistics, sys
size, runs = sys.argv[1], sys.argv[2]
rows = [list(map(float, l.split())) for l in open(sys.argv[3]) if l.strip()]
def spread(v, unit):
    return f"min {min(v):7.3f}{unit}  median {statistics.median(v):7.3f}{unit}  max {max(v):7.3f}{unit}"
print(f"== first tick at {size}, {runs} fresh processes")
for name, first, steady in [("show", 0, 1), ("reference", 2, 3)]:
    print(f"  {name:9s} first tick   {spread([r[first] for r in rows], ' ms')}")
    print(f"  {name:9s} steady tick  {spread([r[steady] for r in rows], ' ms')}")
    print(f"  {name:9s} first/steady {spread([r[first] / r[steady] for r in rows], 'x ')}")
print(f"  show/reference, first tick {spread([r[0] / r[2] for r in rows], 'x ')}")
PY
}

run_at 1920x1080
run_at 3840x2160
for size in 1920x1080 3840x2160 7680x4320; do first_ticks "$size"; done
