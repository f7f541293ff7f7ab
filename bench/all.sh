#!/usr/bin/env bash
# Every benchmark once, at the sizes the targets name, one after the other, each output kept in
# OUT (default bench-out/) with the machine's load before and after it. For a run on a quiet
# machine: nothing else should run meanwhile (about 30 minutes on two cores).
# Usage: bash bench/all.sh [OUT]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$here/bench-out}")"
mkdir -p "$out"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$here/build" -j2 --target kortav minimal_qt import_bench update_bench update_screen_bench \
  report_bench disk_bench > /dev/null
run() {
  local name="$1"; shift
  { echo "# $* ($(date -u '+%Y-%m-%d %H:%M UTC'), $(uptime | sed 's/.*load/load/'))"
    "$@" 2>&1 | grep -v '^QStandardPaths\|^This plugin does not support'
    echo "# done $(date -u '+%H:%M UTC'), $(uptime | sed 's/.*load/load/')"; } > "$out/$name.txt"
  echo "$name: $out/$name.txt"
}
cd "$here/build"
run startup bash "$here/bench/startup.sh" 31
run import ./import_bench 100000 1000000
run update ./update_bench 25 100000 1000000
run update_screen ./update_screen_bench 25 100000 1000000
run report_10000 ./report_bench 10000
run report_100000 ./report_bench 100000
run report_1000000 ./report_bench 1000000
run disk ./disk_bench 100000 1000000
