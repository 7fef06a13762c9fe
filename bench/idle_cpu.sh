#!/usr/bin/env bash
# The idle cost of the saver: `gravnel /S` runs on a private Xvfb for DURATION seconds beside a
# bare process that wakes every 100 ms in poll() (idle_poll_peer), both started together in the
# same run; prints the CPU time (from /proc/PID/task/*/schedstat) of each, per round and as medians, and
# their ratio. The idle figure counts from one second after the start, so the one-time start-up
# (loading libraries, connecting, finding fonts) is shown apart from the cost of running idle.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [ROUNDS] [DURATION_SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
rounds=${2:-3}
duration=${3:-30}
gravnel="$build/gravnel"
peer="$build/bench/idle_poll_peer"
[ -x "$gravnel" ] && [ -x "$peer" ] || "$root/scripts/build" "$build"
. "$root/bench/lib/bench.sh"

bench_work
start_xvfb 1280x800 -noreset
# Two configurations: "idle" holds the first picture (FixedTime with a count beyond the run), so
# after the first tick the saver only ticks; "show" is the default slide show, a new full-screen
# picture every 2.1 s, for comparison.
mkdir -p "$work/idle/.config" "$work/show/.config"
printf '[General]\r\nFixedTime=True\r\nFixedTimeCount=1000000\r\n' >"$work/idle/.config/Gravnel.ini"

# Both run on the same processor, so that both see the same clock speed, caches and neighbours
# (other work on the machine moves the figures of processes on different processors apart): the
# last of those this script may run on.
cpu=${IDLE_CPU:-$(allowed_cpus | tail -n1)}
echo "idle_cpu: both on processor $cpu"

# Every thread of the process counts, whatever its libraries start.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }

measure() {
  local config=$1
  for round in $(seq "$rounds"); do
    taskset -c "$cpu" env -i DISPLAY="$DISPLAY" HOME="$work/$config" XDG_CONFIG_HOME="$work/$config/.config" PATH=/usr/bin:/bin \
      "$gravnel" /S >/dev/null 2>&1 &
    saver=$!
    taskset -c "$cpu" "$peer" &
    bare=$!
    sleep 1
    if ! kill -0 "$saver" 2>/dev/null; then
      echo "idle_cpu: the saver ended before the measurement" >&2
      exit 1
    fi
    s0=$(cpu_ns "$saver"); b0=$(cpu_ns "$bare")
    sleep "$duration"
    s1=$(cpu_ns "$saver"); b1=$(cpu_ns "$bare")
    stop_process "$saver"
    stop_process "$bare"
    awk -v s="$((s1 - s0))" -v b="$((b1 - b0))" 'BEGIN { print (b > 0 ? s / b : 0) }' >>"$work/$config.ratio"
    echo "$((s1 - s0))" >>"$work/$config.saver"; echo "$((b1 - b0))" >>"$work/$config.peer"; echo "$s0" >>"$work/$config.start"
    awk -v c="$config" -v r="$round" -v d="$duration" -v s="$((s1 - s0))" -v b="$((b1 - b0))" -v st="$s0" 'BEGIN {
      printf "%s round %d: %d s: gravnel /S %.2f ms CPU, bare poll loop %.2f ms CPU (saver start-up %.1f ms)\n",
        c, r, d, s / 1e6, b / 1e6, st / 1e6 }'
  done

  ms=$(median <"$work/$config.saver"); mb=$(median <"$work/$config.peer"); mst=$(median <"$work/$config.start")
  mr=$(median <"$work/$config.ratio")
  awk -v c="$config" -v n="$rounds" -v d="$duration" -v s="$ms" -v b="$mb" -v r="$mr" -v st="$mst" 'BEGIN {
    printf "%s: medians of %d rounds of %d s: gravnel /S %.2f ms CPU, bare 100 ms poll loop %.2f ms CPU, ratio (median of the rounds) %.2f; saver start-up %.1f ms CPU\n",
      c, n, d, s / 1e6, b / 1e6, r, st / 1e6 }'
}

measure idle
[ "${IDLE_ONLY:-}" = 1 ] || measure show
