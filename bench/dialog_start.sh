#!/usr/bin/env bash
# Time from exec to the settings dialog's window being mapped (`gravnel /C` with a settings file
# of two pictures), on a private Xvfb, as the median of several runs; beside the same time for
# xmessage, a plain X toolkit client, measured in the same run. Goal: at most 500 ms.
# Usage: bench/dialog_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
runs=${2:-9}
[ -x "$build/gravnel" ] || "$root/scripts/build" "$build"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"

mkdir -p "$work/config" "$work/pics"
printf '[MojieName=a]\n[END]\n' >"$work/pics/a.txt"
printf '[MojieName=b]\n[END]\n' >"$work/pics/b.txt"
printf '[General]\nFilez=%s;%s;\n' "$work/pics/a.txt" "$work/pics/b.txt" >"$work/config/Gravnel.ini"
export XDG_CONFIG_HOME="$work/config" HOME="$work"

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One unmeasured start of each warms the page cache and fontconfig's cache.
python3 "$root/bench/map_time.py" 1 -- "$build/gravnel" /C >/dev/null
python3 "$root/bench/map_time.py" 1 -- xmessage -center "Gravnel" >/dev/null

dialog=$(python3 "$root/bench/map_time.py" "$runs" -- "$build/gravnel" /C | median)
peer=$(python3 "$root/bench/map_time.py" "$runs" -- xmessage -center "Gravnel" | median)
ratio=$(awk -v a="$dialog" -v b="$peer" 'BEGIN {printf "%.1f", a / b}')
printf 'settings dialog (gravnel /C), exec to mapped: median %s ms of %d runs (goal <= 500 ms)\n' "$dialog" "$runs"
printf 'xmessage, exec to mapped:                     median %s ms of %d runs\n' "$peer" "$runs"
printf 'ratio dialog / xmessage: %sx\n' "$ratio"
