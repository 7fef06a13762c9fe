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
phosphor=/usr/libexec/xscreensaver/phosphor
if [ ! -x "$phosphor" ]; then
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends xscreensaver-data-extra >/dev/null
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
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

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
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
