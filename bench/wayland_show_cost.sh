#!/usr/bin/env bash
# The show on sway (headless, one 1920x1080 output): the native Wayland back end beside the same
# binary's X11 back end under sway's Xwayland, in the same run, interleaved, ROUNDS rounds.
#   cost:   CPU seconds (user + system, every thread) of the program plus the compositor's (and,
#           for X11, Xwayland's) over DURATION seconds of `gravnel /S`, a new picture every 2 s
#           (FixedTimeCount=20, the pictures of res/samples/);
#   memory: the program's RSS and PSS at the end of that time;
#   first:  milliseconds from exec to the first capture (grim, one pixel) that is no longer black.
# Prints each figure per round and min/median/max of the ratios Wayland / X11.
# Usage: bench/wayland_show_cost.sh [-d DURATION_SECONDS] [-r ROUNDS] [BUILD_DIR]
# BENCH_DEBUG=1 also prints each run's CPU nanoseconds by process.
set -euo pipefail
duration=30
rounds=3
while [ $# -gt 0 ]; do
  case $1 in
    -d) duration=$2; shift 2 ;;
    -r) rounds=$2; shift 2 ;;
    *) break ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
gravnel="$build/gravnel"
[ -x "$gravnel" ] || { echo "wayland_show_cost.sh: build first ($gravnel missing)" >&2; exit 1; }
for tool in sway grim Xwayland setpriv; do
  command -v "$tool" >/dev/null || { echo "wayland_show_cost.sh: $tool is missing (scripts/setup)" >&2; exit 1; }
done
. "$root/bench/lib/bench.sh"

work=$(mktemp -d)
chmod 755 "$work"
sway_pid=
cleanup() {
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config" "$work/rt"
files=""
for f in "$root"/res/samples/*; do files="$files$f;"; done
printf '[General]\r\nFixedTime=True\r\nFixedTimeCount=20\r\nFilez=%s\r\n' "$files" >"$work/config/Gravnel.ini"
cat >"$work/sway.conf" <<CONF
output HEADLESS-1 resolution 1920x1080 position 0 0
xwayland enable
exec sh -c 'echo \$DISPLAY > $work/rt/display'
CONF
chown -R nobody "$work/rt"
chmod 700 "$work/rt"
# sway refuses root: it runs as nobody, with a runtime folder of its own.
env -i PATH=/usr/bin:/bin HOME="$work/rt" XDG_RUNTIME_DIR="$work/rt" WLR_BACKENDS=headless WLR_RENDERER=pixman \
  WLR_LIBINPUT_NO_DEVICES=1 setpriv --reuid=nobody --regid=nogroup --clear-groups -- sway -c "$work/sway.conf" \
  >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 400); do [ -s "$work/rt/display" ] && [ -S "$work/rt/wayland-1" ] && break; sleep 0.05; done
[ -s "$work/rt/display" ] || { echo "wayland_show_cost.sh: sway did not start: $(cat "$work/sway.log")" >&2; exit 1; }
xdisplay=$(cat "$work/rt/display")
# sway's Xwayland, found by its display once an X client has made it start.
xwayland_pid() { ps -eo pid=,args= | awk -v d="$xdisplay" '$2 ~ /Xwayland$/ && $3 == d {print $1; exit}'; }

cpu_ns() { [ -n "$1" ] && cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}' || echo 0; }
mem_kb() { awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} END {print r, p}' /proc/"$1"/smaps_rollup; }
now_ms() { date +%s%3N; }
centre() {
  env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$work/rt" WAYLAND_DISPLAY=wayland-1 grim -t ppm -g "960,540 1x1" - |
    tail -c 3 | od -An -tx1 | tr -d ' \n'
}
desktop=$(centre)  # sway's own background, before any show
# No picture yet: the desktop, or the show's window still black.
no_picture() {
  local px
  px=$(centre)
  [ -z "$px" ] || [ "$px" = "$desktop" ] || [ "$px" = "000000" ]
}

# run SIDE: prints "CPU_S RSS_KB PSS_KB FIRST_MS" for one run of the show on that side.
run() {
  local side=$1 env_display prog t0 t1 first p0 s0 x0 xw p1 s1 x1 mem
  if [ "$side" = wayland ]; then env_display="WAYLAND_DISPLAY=wayland-1"; else env_display="DISPLAY=$xdisplay"; fi
  while [ "$(centre)" != "$desktop" ]; do sleep 0.1; done  # the previous show has gone
  t0=$(now_ms)
  # As the compositor's user: Xwayland lets in only its own.
  env -i HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/rt" PATH=/usr/bin:/bin $env_display \
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$gravnel" /S >/dev/null 2>&1 &
  prog=$!
  while no_picture; do
    kill -0 "$prog" 2>/dev/null || { echo "wayland_show_cost.sh: the $side show ended" >&2; exit 1; }
    [ $(( $(now_ms) - t0 )) -gt 20000 ] && { echo "wayland_show_cost.sh: no picture ($side)" >&2; exit 1; }
  done
  t1=$(now_ms)
  first=$((t1 - t0))
  xw=$(xwayland_pid)
  p0=$(cpu_ns "$prog"); s0=$(cpu_ns "$sway_pid"); x0=$(cpu_ns "$xw")
  sleep "$duration"
  kill -0 "$prog" 2>/dev/null || { echo "wayland_show_cost.sh: the $side show ended" >&2; exit 1; }
  p1=$(cpu_ns "$prog"); s1=$(cpu_ns "$sway_pid"); x1=$(cpu_ns "$xw")
  mem=$(mem_kb "$prog")
  kill "$prog"; wait "$prog" 2>/dev/null || true
  [ "$side" = wayland ] && x1=$x0
  [ -n "${BENCH_DEBUG:-}" ] && echo "own $((p1 - p0)) compositor $((s1 - s0)) xwayland $((x1 - x0)) ($xw)" >&2
  awk -v a=$((p1 - p0 + s1 - s0 + x1 - x0)) -v m="$mem" -v f="$first" 'BEGIN {printf "%.3f %s %d\n", a / 1e9, m, f}'
}

echo "gravnel /S on sway headless 1920x1080, ${duration} s a run, a new picture every 2 s; $rounds rounds"
ratios_cost=""; ratios_rss=""; ratios_pss=""; ratios_first=""
for r in $(seq "$rounds"); do
  x=$(run x11)
  w=$(run wayland)
  set -- $x $w
  printf '  round %d  X11 under Xwayland: %6.3f s CPU, RSS %6d kB, PSS %6d kB, first %4d ms\n' "$r" "$1" "$2" "$3" "$4"
  printf '           Wayland native:     %6.3f s CPU, RSS %6d kB, PSS %6d kB, first %4d ms\n' "$5" "$6" "$7" "$8"
  ratios_cost="$ratios_cost$(awk -v a="$5" -v b="$1" 'BEGIN {print a / b}')"$'\n'
  ratios_rss="$ratios_rss$(awk -v a="$6" -v b="$2" 'BEGIN {print a / b}')"$'\n'
  ratios_pss="$ratios_pss$(awk -v a="$7" -v b="$3" 'BEGIN {print a / b}')"$'\n'
  ratios_first="$ratios_first$(awk -v a="$8" -v b="$4" 'BEGIN {print a / b}')"$'\n'
done
summary() {  # NAME RATIOS
  printf '%s' "$2" | sort -g | awk -v n="$1" 'NF {a[++k] = $1} END {
    m = (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    printf "  %-28s min %.2fx  median %.2fx  max %.2fx\n", n, a[1], m, a[k]}'
}
echo "Wayland / X11 under Xwayland:"
summary "cost (own + compositor)" "$ratios_cost"
summary "memory (RSS)" "$ratios_rss"
summary "memory (PSS)" "$ratios_pss"
summary "first picture" "$ratios_first"
