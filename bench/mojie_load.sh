#!/usr/bin/env bash
# Loads a generated 100 MB code page 932 picture file with the picture reader and prints its
# speed beside `wc -l` on the same file in the same run (medians of several runs), and the peak
# memory of one load. Usage: bench/mojie_load.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
runs=${2:-7}
bench="$build/bench/mojie_load_bench"
[ -x "$bench" ] || "$root/scripts/build" "$build"
file=${GRAVNEL_BENCH_FILE:-/tmp/gravnel-mojie-100mb.txt}
export GRAVNEL_BENCH_FILE=$file

# Make the file (and warm the page cache) with one load, measuring that load's peak memory.
rss_kb=$(GRAVNEL_BENCH_ONCE=1 /usr/bin/time -f '%M' "$bench" 2>&1 >/dev/null | tail -1)
size=$(stat -c %s "$file")

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# First loads in fresh processes, each beside the bare read of the file into fresh memory, which
# any load that keeps the texts must pay; interleaved so both see the same machine.
cold=$(mktemp)
for _ in $(seq "$runs"); do
  GRAVNEL_BENCH_ONCE=1 "$bench" | awk '{print "load", $1}' >>"$cold"
  GRAVNEL_BENCH_ONCE=read "$bench" | awk '{print "read", $1}' >>"$cold"
done
cold_ms=$(awk '$1 == "load" {print $2}' "$cold" | median)
cold_read_ms=$(awk '$1 == "read" {print $2}' "$cold" | median)
rm -f "$cold"

wc_ms=$(for _ in $(seq "$runs"); do
  s=$(date +%s%N); wc -l "$file" >/dev/null; e=$(date +%s%N); echo $(( (e - s) / 1000 ))
done | median)

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_repetitions="$runs" --benchmark_format=json --benchmark_out="$json" \
  --benchmark_out_format=json >/dev/null 2>&1
load_ms=$(python3 -c "import json,sys
d=json.load(open('$json'))
r={b['run_name'].split('/')[0]:b['real_time'] for b in d['benchmarks'] if b.get('aggregate_name')=='median'}
print(r['BM_LoadMojieFile'], r['BM_SplitLinesOnly'], r['BM_TouchFreshMemory'], r['BM_ReadIntoBlock'])")
read -r load split touch readblock <<<"$load_ms"

python3 - "$size" "$wc_ms" "$load" "$split" "$touch" "$rss_kb" "$runs" 0 "$cold_ms" "$readblock" "$cold_read_ms" <<'PY'
import sys
size, wc_us, load, split, touch, rss_kb, runs, cold = float(sys.argv[1]), float(sys.argv[2]), *map(float, sys.argv[3:6]), float(sys.argv[6]), sys.argv[7], float(sys.argv[9])
readblock, cold_read = float(sys.argv[10]), float(sys.argv[11])
mb = size / 1e6
wc = wc_us / 1000
print(f"file: {mb:.1f} MB, medians of {runs} runs")
print(f"  wc -l                 {wc:8.1f} ms  {mb / wc * 1000:8.0f} MB/s")
print(f"  reader, list reused   {load:8.1f} ms  {mb / load * 1000:8.0f} MB/s  ({load / wc:.1f}x wc -l)")
print(f"  first load, fresh proc{cold:8.1f} ms  {mb / cold * 1000:8.0f} MB/s  ({cold / wc:.1f}x wc -l, {cold / cold_read:.2f}x its floor below)")
print(f"  floor: read into fresh{cold_read:8.1f} ms  {mb / cold_read * 1000:8.0f} MB/s  (the file read into new memory in a fresh process)")
print(f"  floor: read into block{readblock:8.1f} ms  {mb / readblock * 1000:8.0f} MB/s  (the same into reused memory; {load / readblock:.2f}x for the reader)")
print(f"  floor: split only     {split:8.1f} ms  {mb / split * 1000:8.0f} MB/s")
print(f"  floor: touch fresh mem{touch:8.1f} ms  (file-sized memory written once)")
print(f"  peak RSS of one load  {rss_kb / 1024:8.1f} MB   ({rss_kb * 1024 / size:.2f}x file size)")
PY
