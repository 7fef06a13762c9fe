# What the benchmark scripts share; they source this file. A private X server, the phosphor peer
# and medians.

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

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

# The processors this script may run on (its affinity, as taskset or the machine's limits set it),
# in order, one a line.
allowed_cpus() { python3 -c 'import os; print("\n".join(map(str, sorted(os.sched_getaffinity(0)))))'; }

# The median of the numbers on stdin, one a line.
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
