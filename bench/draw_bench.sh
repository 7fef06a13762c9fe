#!/usr/bin/env bash
# Runs the drawing benchmark on a private Xvfb at 1920x1080 and at 3840x2160 and prints the
# medians beside their peers (pixman's nearest scale, a bare XShmPutImage) with the ratios.
# bench/draw_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
bin="$build/bench/draw_bench"
[ -x "$bin" ] || { echo "draw_bench.sh: build first ($bin missing)" >&2; exit 1; }

run_at() {
  local size=$1 work xvfb
  work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  echo "== ${size}"
  # Repetitions of all the benchmarks are interleaved in random order, so that a change in what
  # the rest of this shared machine does falls on ours and on the peers alike.
  DISPLAY=":$(head -n1 "$work/display")" "$bin" --benchmark_repetitions=21 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 --benchmark_format=json \
    >"$work/out.json" 2>"$work/err.log" || { cat "$work/err.log" >&2; }
  # The shrink again on the AVX2 path, for processors without AVX-512.
  DISPLAY=":$(head -n1 "$work/display")" GRAVNEL_STRETCH_VECTORS=avx2 "$bin" --benchmark_filter='^Shrink' \
    --benchmark_repetitions=21 --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.1 --benchmark_format=json >"$work/avx2.json" 2>>"$work/err.log" || { cat "$work/err.log" >&2; }
  grep -m1 "^screen" "$work/err.log" | sed "s/^/  /" || true
  kill "$xvfb" 2>/dev/null || true
  python3 - "$work/out.json" "$size" "$work/avx2.json" <<'PY'
import json, sys
def medians(path):
    med = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            med[b["run_name"]] = b["real_time"]  # milliseconds
    return med
med = medians(sys.argv[1])
def show(name):
    print(f"  {name:26s} median {med[name]:8.3f} ms")
for n in ["WholePicture", "WholePictureServerIdle", "Render", "EnlargeOurs", "EnlargePixmanNearest", "ShrinkOursAnd",
          "ShrinkPixmanNearest", "ShrinkReadCoveredSource", "PresentOurs", "PresentBareXShmPutImage"]:
    show(n)
goal = 3.0 if sys.argv[2].startswith("1920") else 10.0
def verdict(ok): return "met" if ok else "NOT met"
w = med["WholePicture"]
print(f"  whole picture back to back {w:.3f} ms, goal <= {goal:.0f} ms: {verdict(w <= goal)}")
i = med["WholePictureServerIdle"]
print(f"  whole picture, server idle (a tick's own time) {i:.3f} ms, goal <= {goal:.0f} ms: {verdict(i <= goal)}")
for ours, peer, limit in [("EnlargeOurs", "EnlargePixmanNearest", 1.0), ("ShrinkOursAnd", "ShrinkPixmanNearest", 1.5),
                          ("PresentOurs", "PresentBareXShmPutImage", 1.2)]:
    r = med[ours] / med[peer]
    print(f"  {ours} / {peer} = {r:.2f}x, goal <= {limit}x: {verdict(r <= limit)}")
f = med["ShrinkReadCoveredSource"]
print(f"  reading the shrink's source once (no AND shrink can do less) = {f / med['ShrinkPixmanNearest']:.2f}x pixman; "
      f"ShrinkOursAnd = {med['ShrinkOursAnd'] / f:.2f}x that")
avx2 = medians(sys.argv[3])
r = avx2["ShrinkOursAnd"] / avx2["ShrinkPixmanNearest"]
print(f"  on the AVX2 path: ShrinkOursAnd {avx2['ShrinkOursAnd']:.3f} ms / ShrinkPixmanNearest "
      f"{avx2['ShrinkPixmanNearest']:.3f} ms = {r:.2f}x")
PY
  rm -rf "$work"
}

run_at 1920x1080
run_at 3840x2160
