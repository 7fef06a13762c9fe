#!/usr/bin/env bash
# What the slide show costs the machine: the CPU time (user + system, every thread) of the saver
# process plus that of the X server, a private Xvfb per run, over DURATION seconds of `gravnel /S`
# with a new full-screen picture every 2 s (FixedTimeCount=20, the pictures of res/samples/).
# Peers measured the same way in the same run: `phosphor -root` at 1920x1080 (goal: the show at
# most 0.25x of it) and, at 3840x2160, an earlier gravnel binary (goal: no worse than it).
# Usage: bench/show_cost.sh [-d DURATION_SECONDS] [BUILD_DIR [PEER_GRAVNEL]]
set -euo pipefail
duration=60
if [ "${1:-}" = "-d" ]; then duration=$2; shift 2; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
peer_gravnel=${2:-}
gravnel="$build/gravnel"
[ -x "$gravnel" ] || { echo "show_cost.sh: build first ($gravnel missing)" >&2; exit 1; }
. "$root/bench/lib/bench.sh"
need_phosphor

bench_work

mkdir -p "$work/config"
files=""
for f in "$root"/res/samples/*; do files="$files$f;"; done
printf '[General]\r\nFixedTime=True\r\nFixedTimeCount=20\r\nFilez=%s\r\n' "$files" >"$work/config/Gravnel.ini"

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }

# run SIZE COMMAND...: prints the CPU seconds of the command plus the server's over the run. It
# runs in a subshell, which does not run the exit trap: it ends its own processes.
run() {
  local size=$1
  shift
  start_xvfb "$size" -noreset
  local x0 p x1 prog
  x0=$(cpu_ns "$xvfb_pid")
  env -i DISPLAY="$DISPLAY" HOME="$work" XDG_CONFIG_HOME="$work/config" PATH=/usr/bin:/bin "$@" >/dev/null 2>&1 &
  prog=$!
  sleep "$duration"
  if ! kill -0 "$prog" 2>/dev/null; then
    echo "show_cost.sh: $1 ended before the measurement" >&2
    stop_xvfb
    exit 1
  fi
  p=$(cpu_ns "$prog")
  x1=$(cpu_ns "$xvfb_pid")
  kill "$prog"
  wait "$prog" 2>/dev/null || true
  stop_xvfb
  awk -v p="$p" -v x="$((x1 - x0))" 'BEGIN {printf "%.3f %.3f\n", (p + x) / 1e9, x / 1e9}'
}

report() {  # NAME CPU_AND_SERVER
  set -- "$1" $2
  awk -v n="$1" -v c="$2" -v x="$3" -v d="$duration" \
    'BEGIN {printf "  %-22s %8.3f s CPU (server %.3f s), %5.2f%% of one core\n", n, c, x, 100 * c / d}'
}

verdict() {  # OURS PEER LIMIT
  awk -v a="$1" -v b="$2" -v l="$3" 'BEGIN {r = a / b; printf "%.2fx, goal <= %.2fx: %s\n", r, l, r <= l ? "PASS" : "FAIL"}'
}

echo "== 1920x1080, ${duration} s each"
ours=$(run 1920x1080 "$gravnel" /S)
peer=$(run 1920x1080 "$phosphor" -root)
report "gravnel /S" "$ours"
report "phosphor -root" "$peer"
echo "  gravnel / phosphor = $(verdict "${ours%% *}" "${peer%% *}" 0.25)"

echo "== 3840x2160, ${duration} s each"
ours=$(run 3840x2160 "$gravnel" /S)
report "gravnel /S" "$ours"
if [ -n "$peer_gravnel" ]; then
  base=$(run 3840x2160 "$peer_gravnel" /S)
  report "peer gravnel /S" "$base"
  echo "  gravnel / peer gravnel = $(verdict "${ours%% *}" "${base%% *}" 1.0)"
fi
