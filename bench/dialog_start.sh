#!/usr/bin/env bash
# Time from exec to the settings dialog's window being mapped (`gravnel /C` with a settings file
# of two pictures), on a private Xvfb, as the median of several runs; beside the same time for
# xmessage, a plain X toolkit client, measured in the same run.
# Usage: bench/dialog_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
runs=${2:-9}
[ -x "$build/gravnel" ] || "$root/scripts/build" "$build"
. "$root/bench/lib/bench.sh"

bench_work
start_xvfb 1024x768

mkdir -p "$work/config" "$work/pics"
printf '[MojieName=a]\n[END]\n' >"$work/pics/a.txt"
printf '[MojieName=b]\n[END]\n' >"$work/pics/b.txt"
printf '[General]\nFilez=%s;%s;\n' "$work/pics/a.txt" "$work/pics/b.txt" >"$work/config/Gravnel.ini"
export XDG_CONFIG_HOME="$work/config" HOME="$work"

# One unmeasured start of each warms the page cache and fontconfig's cache.
python3 "$root/bench/map_time.py" 1 -- "$build/gravnel" /C >/dev/null
python3 "$root/bench/map_time.py" 1 -- xmessage -center "Gravnel" >/dev/null

dialog=$(python3 "$root/bench/map_time.py" "$runs" -- "$build/gravnel" /C | median)
peer=$(python3 "$root/bench/map_time.py" "$runs" -- xmessage -center "Gravnel" | median)
ratio=$(awk -v a="$dialog" -v b="$peer" 'BEGIN {printf "%.1f", a / b}')
printf 'settings dialog (gravnel /C), exec to mapped: median %s ms of %d runs\n' "$dialog" "$runs"
printf 'xmessage, exec to mapped:                     median %s ms of %d runs\n' "$peer" "$runs"
printf 'ratio dialog / xmessage: %sx\n' "$ratio"
