#!/usr/bin/env bash
# Time from exec to the first picture on screen, and peak memory, of `gravnel --root` started as
# XScreenSaver starts a hack (XSCREENSAVER_WINDOW naming a full-screen window), beside the same of
# `phosphor -root` (a generic text hack of xscreensaver-data-extra, installed here when missing),
# measured the same way in the same run on a private 1920x1080 Xvfb. Medians of several runs, the
# two programs taking turns. Gravnel's settings are empty: it shows its built-in pictures.
# Usage: bench/start_time.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
runs=${2:-9}
width=1920 height=1080
[ -x "$build/gravnel" ] || { cmake -S "$root" -B "$build" -G Ninja >/dev/null && cmake --build "$build" --target gravnel; }
. "$root/bench/lib/bench.sh"
need_phosphor

bench_work
start_xvfb "${width}x${height}"
export HOME="$work" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

measure() { python3 "$root/bench/first_picture.py" "$@"; }
# One unmeasured start of each warms the page cache and fontconfig's cache.
measure 1 "$width" "$height" -- "$build/gravnel" --root >/dev/null
measure 1 "$width" "$height" -- "$phosphor" -root >/dev/null
: >"$work/gravnel" >"$work/phosphor"
for _ in $(seq "$runs"); do
  measure 1 "$width" "$height" -- "$build/gravnel" --root >>"$work/gravnel"
  measure 1 "$width" "$height" -- "$phosphor" -root >>"$work/phosphor"
done
g_ms=$(cut -d' ' -f1 "$work/gravnel" | median)
p_ms=$(cut -d' ' -f1 "$work/phosphor" | median)
g_kb=$(cut -d' ' -f2 "$work/gravnel" | median)
p_kb=$(cut -d' ' -f2 "$work/phosphor" | median)
printf 'exec to first picture on a %dx%d screen, median of %d runs each:\n' "$width" "$height" "$runs"
printf '  gravnel --root   %7.1f ms   peak memory %6.1f MB\n' "$g_ms" "$(awk -v k="$g_kb" 'BEGIN {print k / 1024}')"
printf '  phosphor -root   %7.1f ms   peak memory %6.1f MB\n' "$p_ms" "$(awk -v k="$p_kb" 'BEGIN {print k / 1024}')"
printf '  ratio gravnel / phosphor: time %.2fx, memory %.2fx\n' \
  "$(awk -v a="$g_ms" -v b="$p_ms" 'BEGIN {print a / b}')" "$(awk -v a="$g_kb" -v b="$p_kb" 'BEGIN {print a / b}')"
printf '  (gravnel draws its first picture on its first timer tick, 100 ms after it starts)\n'
