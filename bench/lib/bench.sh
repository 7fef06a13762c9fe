# What the benchmark scripts share; they source this file. A private X server, the phosphor peer
# and medians.

# A fresh folder in $work, removed on exit together with the server started in it.
bench_work() {
  work=$(mktemp -d)
  xvfb_pid=
  trap bench_cleanup EXIT
}

bench_cleanup() {
  stop_xvfb
  rm -rf "$work"
}

# start_xvfb WIDTHxHEIGHT [XVFB_ARGS...]: a private Xvfb of that size at depth 24, its process in
# $xvfb_pid and its display in the exported DISPLAY. The server writes its display number to the
# descriptor it is given once it takes connections.
start_xvfb() {
  local size=$1
  shift
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  if [ ! -s "$work/display" ]; then
    echo "$(basename "$0"): Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    stop_xvfb
    exit 1
  fi
  export DISPLAY=":$(head -1 "$work/display")"
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
}

# phosphor (xscreensaver-data-extra), a generic text hack that some benchmarks measure beside the
# show; its path in $phosphor, installed when missing.
need_phosphor() {
  phosphor=/usr/libexec/xscreensaver/phosphor
  [ -x "$phosphor" ] && return 0
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xscreensaver-data-extra >/dev/null || true
  [ -x "$phosphor" ] || { echo "$(basename "$0"): cannot install phosphor" >&2; exit 1; }
}

# The median of the numbers on stdin, one a line.
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
