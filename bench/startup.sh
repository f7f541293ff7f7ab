#!/usr/bin/env bash
# Start-up time: from starting the program to its login window being shown (offscreen), against a
# minimal Qt Widgets program (bench/minimal_qt.cpp) started the same way, in alternation, and
# printed as the ratio of their medians (the figure this machine's load moves least) and of their
# best runs, with met or not met against the target: within 1.2 times at the median.
# Usage: bench/startup.sh [runs] (default 11, at least 11). Builds the two programs first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-11}"
if ((runs < 11)); then echo "at least 11 runs" >&2; exit 2; fi
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$here/build" -j2 --target kortav minimal_qt > /dev/null
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$folder"
ours=()
minimal=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  shown=$(QT_QPA_PLATFORM=offscreen "$here/build/kortav" --startup-probe --program-folder "$folder" 2> /dev/null)
  ours+=($(( (shown - start) / 1000 )))
  start=$(date +%s%N)
  shown=$(QT_QPA_PLATFORM=offscreen "$here/build/minimal_qt" 2> /dev/null)
  minimal+=($(( (shown - start) / 1000 )))
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( $# / 2 + 1 ))p"; }
best() { printf '%s\n' "$@" | sort -n | head -1; }
m_ours=$(median "${ours[@]}")
m_min=$(median "${minimal[@]}")
b_ours=$(best "${ours[@]}")
b_min=$(best "${minimal[@]}")
ms() { printf '%d.%03d ms' $(($1 / 1000)) $(($1 % 1000)); }
echo "start-up to visible window, $runs runs of each, alternating; $(uptime | sed 's/.*load/load/')"
echo "median: kortav $(ms "$m_ours"), minimal Qt Widgets program $(ms "$m_min")"
echo "best:   kortav $(ms "$b_ours"), minimal Qt Widgets program $(ms "$b_min")"
awk -v a="$m_ours" -v b="$m_min" -v c="$b_ours" -v d="$b_min" 'BEGIN {
  printf "ratio kortav / minimal: median %.2f, best %.2f; target within 1.2x at the median: %s\n",
    a / b, c / d, (a <= 1.2 * b) ? "met" : "not met" }'
