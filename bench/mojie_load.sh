#!/usr/bin/env bash
# Loads generated 100 MB code page 932 files with the show's LoadMojieFile, one in the show's own
# form and one MLT collection, and prints each figure beside its peer measured in the same run,
# with their ratio: the first load in a fresh process beside `wc -l` on the same file (medians),
# and the peak memory of a load beside the file's size.
# Usage: bench/mojie_load.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
runs=${2:-7}
bench="$build/bench/mojie_load_bench"
[ -x "$bench" ] || "$root/scripts/build" "$build"

. "$root/bench/lib/bench.sh"

times= json=
trap 'rm -f "$times" "$json"' EXIT

# One file: its figures, under `label`.
run_case() {
  local label=$1 file=$2
  export GRAVNEL_BENCH_FILE=$file
  times=$(mktemp)
  json=$(mktemp)
  # Make the file (and warm the page cache) with one run, measuring the peak memory of its loads.
  rss_kb=$(GRAVNEL_BENCH_ONCE=1 /usr/bin/time -f '%M' "$bench" 2>&1 >/dev/null | tail -1)
  size=$(stat -c %s "$file")

  # First loads in fresh processes, `wc -l`, and the floor of keeping file-sized texts in fresh
  # memory, interleaved so that all see the same machine.
  for _ in $(seq "$runs"); do
    GRAVNEL_BENCH_ONCE=1 "$bench" | awk '{print "load", $1}' >>"$times"
    s=$(date +%s%N); wc -l "$file" >/dev/null; e=$(date +%s%N)
    echo "wc $(( (e - s) / 1000 ))" | awk '{print $1, $2 / 1000}' >>"$times"
    GRAVNEL_BENCH_ONCE=strings "$bench" | awk '{print "strings", $1}' >>"$times"
  done
  load_ms=$(awk '$1 == "load" {print $2}' "$times" | median)
  wc_ms=$(awk '$1 == "wc" {print $2}' "$times" | median)
  strings_ms=$(awk '$1 == "strings" {print $2}' "$times" | median)

  "$bench" --benchmark_repetitions="$runs" --benchmark_format=json --benchmark_out="$json" \
    --benchmark_out_format=json >/dev/null 2>&1
  read -r steady readstring touch <<<"$(python3 -c "import json
d=json.load(open('$json'))
r={b['run_name'].split('/')[0]:b['real_time'] for b in d['benchmarks'] if b.get('aggregate_name')=='median'}
print(r['BM_LoadMojieFile'], r['BM_ReadStringOnly'], r['BM_TouchFreshMemory'])")"

  python3 - "$label" "$size" "$runs" "$load_ms" "$wc_ms" "$strings_ms" "$rss_kb" "$steady" "$readstring" "$touch" <<'PY'
import sys
label, size, runs = sys.argv[1], float(sys.argv[2]), sys.argv[3]
load, wc, strings, rss_kb, steady, readstring, touch = map(float, sys.argv[4:11])
mb = size / 1e6
def rate(ms): return f"{mb / ms * 1000:6.0f} MB/s"
ratio = wc / load
mem = rss_kb * 1024 / size
print(f"{label}: {mb:.1f} MB, medians of {runs} runs")
print(f"first load, fresh process {load:8.1f} ms {rate(load)}   beside wc -l {wc:6.1f} ms {rate(wc)}: "
      f"{ratio:.2f}x its throughput")
print(f"peak memory of a load     {rss_kb / 1024:8.1f} MB           beside the file  {mb:6.1f} MB: "
      f"{mem:.2f}x its size")
print("for reading the figures above:")
print(f"  floor: file-sized texts as strings in fresh memory, fresh process {strings:8.1f} ms "
      f"({wc / strings:.2f}x wc -l's throughput)")
print(f"  floor: fresh memory of the file's size written once                {touch:8.1f} ms")
print(f"  ReadString over the file, nothing kept                             {readstring:8.1f} ms {rate(readstring)}")
print(f"  LoadMojieFile again in the same process                            {steady:8.1f} ms {rate(steady)}")
PY
  rm -f "$times" "$json"
}

picture_file=${GRAVNEL_BENCH_FILE:-/tmp/gravnel-mojie-100mb.txt}
run_case "picture file" "$picture_file"
echo
run_case "MLT collection" "${GRAVNEL_BENCH_MLT:-/tmp/gravnel-mojie-100mb.mlt}"
