#!/usr/bin/env bash
# Start-up time: from starting the program to its login window being shown (offscreen), against a
# minimal Qt Widgets program (bench/minimal_qt.cpp) started the same way, in alternation, and
# printed as the ratio of their medians: the figure this machine's load does not move.
# Usage: bench/startup.sh [runs] (default 11). Builds the two programs first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-11}"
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
m_ours=$(median "${ours[@]}")
m_min=$(median "${minimal[@]}")
printf 'start-up to visible window, median of %d runs: kortav %d.%03d ms, minimal Qt Widgets program %d.%03d ms\n' \
  "$runs" $((m_ours / 1000)) $((m_ours % 1000)) $((m_min / 1000)) $((m_min % 1000))
awk -v a="$m_ours" -v b="$m_min" 'BEGIN { printf "ratio kortav / minimal: %.2f\n", a / b }'
