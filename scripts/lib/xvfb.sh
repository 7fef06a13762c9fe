# The private X server of the bash scripts (scripts/run, scripts/screenshots, the benchmarks);
# they source this file. Each keeps the server's files in its folder $work.

# start_xvfb WIDTHxHEIGHT [XVFB_ARGS...]: a fresh Xvfb of that size at depth 24 (any one started
# before is stopped), its process in $xvfb_pid and its display in the exported DISPLAY. The server
# writes its display number to the descriptor it is given once it takes connections; a server
# that ends first, or has not written it within 10 s, stops the script with its log.
start_xvfb() {
  local size=$1 deadline=$((SECONDS + 10))
  shift
  stop_xvfb
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  until [ -s "$work/display" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "$(basename "$0"): Xvfb did not start: $(cat "$work/xvfb.log")" >&2
      stop_xvfb
      exit 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$work/display")"
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    stop_process "$xvfb_pid"
  fi
  xvfb_pid=
}

# stop_process PID: SIGTERM, and SIGKILL when it has not ended 5 s later; then reaps it (a child
# of this shell). Never waits longer.
stop_process() {
  local pid=$1 deadline=$((SECONDS + 5))
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
