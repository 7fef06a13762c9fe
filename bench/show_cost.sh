#!/usr/bin/env bash
# What the slide show costs the machine: the CPU time (user + system, every thread) of the program
# plus that of the X server, a private Xvfb per run, over DURATION seconds of `gravnel /S` with a
# new full-screen picture every 2 s (FixedTimeCount=20, the pictures of res/samples/), beside
# `phosphor -root` (a generic text hack) measured the same way, at 1920x1080, 3840x2160 and
# 7680x4320. Each size has 3 rounds; in each the sides take turns (which goes first alternates),
# the programs on one processor and the server on another, both of the allowed set, so that
# the sides see the same machine. Prints every round, and min/median/max of each side and of the
# ratio of the rounds. A PEER_GRAVNEL (an earlier build's binary) is measured too when given.
# Usage: bench/show_cost.sh [-d DURATION_SECONDS] [BUILD_DIR [PEER_GRAVNEL]]
set -euo pipefail
duration=30
if [ "${1:-}" = "-d" ]; then duration=$2; shift 2; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
peer_gravnel=${2:-}
gravnel="$build/gravnel"
[ -x "$gravnel" ] || { echo "show_cost.sh: build first ($gravnel missing)" >&2; exit 1; }
. "$root/bench/lib/bench.sh"
need_phosphor
rounds=3
sizes=(1920x1080 3840x2160 7680x4320)

bench_work

mkdir -p "$work/config"
files=""
for f in "$root"/res/samples/*; do files="$files$f;"; done
printf '[General]\r\nFixedTime=True\r\nFixedTimeCount=20\r\nFilez=%s\r\n' "$files" >"$work/config/Gravnel.ini"

# The last two processors of the allowed set: the programs on one, the server on the other.
mapfile -t cpus < <(allowed_cpus)
if [ "${#cpus[@]}" -lt 2 ]; then
  echo "show_cost.sh: needs two processors to run on, has ${#cpus[@]}" >&2
  exit 1
fi
prog_cpu=${cpus[-2]} server_cpu=${cpus[-1]}

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }

# run SIZE COMMAND...: prints the CPU seconds of the command plus the server's over the run, and
# the server's alone.
run() {
  local size=$1
  shift
  start_xvfb "$size" -noreset
  taskset -a -cp "$server_cpu" "$xvfb_pid" >/dev/null
  local x0 p x1 prog
  x0=$(cpu_ns "$xvfb_pid")
  taskset -c "$prog_cpu" env -i DISPLAY="$DISPLAY" HOME="$work" XDG_CONFIG_HOME="$work/config" PATH=/usr/bin:/bin \
    "$@" >/dev/null 2>&1 &
  prog=$!
  sleep "$duration"
  if ! kill -0 "$prog" 2>/dev/null; then
    echo "show_cost.sh: $1 ended before the measurement" >&2
    stop_xvfb
    exit 1
  fi
  p=$(cpu_ns "$prog")
  x1=$(cpu_ns "$xvfb_pid")
  stop_process "$prog"
  stop_xvfb
  awk -v p="$p" -v x="$((x1 - x0))" 'BEGIN {printf "%.3f %.3f\n", (p + x) / 1e9, x / 1e9}'
}

names=("gravnel /S" "phosphor -root")
commands=("$gravnel /S" "$phosphor -root")
if [ -n "$peer_gravnel" ]; then
  names+=("peer gravnel /S")
  commands+=("$peer_gravnel /S")
fi

# min, median and max of the numbers on stdin.
spread() { sort -g | awk -v u="$1" '{a[NR] = $1} END {
  m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
  printf "min %.3f%s  median %.3f%s  max %.3f%s", a[1], u, m, u, a[NR], u }'; }

echo "show_cost.sh: $rounds rounds of ${duration} s a side at each size; programs on processor $prog_cpu, X server on $server_cpu"
for size in "${sizes[@]}"; do
  echo "== $size"
  for round in $(seq "$rounds"); do
    order=("${!names[@]}")
    # Every other round the other way round, so that neither side always comes first.
    if [ $((round % 2)) -eq 0 ]; then mapfile -t order < <(printf '%s\n' "${order[@]}" | tac); fi
    for i in "${order[@]}"; do
      # shellcheck disable=SC2086 # the command's words
      run "$size" ${commands[$i]} >"$work/run.$i"
    done
    read -r ours _ <"$work/run.0"
    line="  round $round:"
    for i in "${!names[@]}"; do
      read -r cpu server <"$work/run.$i"
      echo "$cpu" >>"$work/$size.$i"
      line+=$(printf '  %s %.3f s (server %.3f s)' "${names[$i]}" "$cpu" "$server")
      if [ "$i" -gt 0 ]; then
        ratio=$(awk -v a="$ours" -v b="$cpu" 'BEGIN {print a / b}')
        echo "$ratio" >>"$work/$size.ratio.$i"
        line+=$(printf ', ratio %.3fx' "$ratio")
      fi
    done
    echo "$line"
  done
  for i in "${!names[@]}"; do
    printf '  %-16s CPU + server over %d s: %s\n' "${names[$i]}" "$duration" "$(spread " s" <"$work/$size.$i")"
  done
  for i in "${!names[@]}"; do
    [ "$i" -gt 0 ] || continue
    printf '  gravnel /S / %s, per round: %s\n' "${names[$i]}" "$(spread x <"$work/$size.ratio.$i")"
  done
done
