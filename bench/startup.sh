#!/usr/bin/env bash
# Start-up time: from starting the program to its login window being shown (offscreen), as
# the median of several runs. Usage: bench/startup.sh [runs] (default 11). Builds first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-11}"
bash "$here/scripts/build.sh" > /dev/null
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$folder"
times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  shown=$(QT_QPA_PLATFORM=offscreen "$here/build/kortav" --startup-probe --program-folder "$folder" 2> /dev/null)
  times+=($(( (shown - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( runs / 2 ))]}
printf 'start-up to visible login window: median %d.%03d ms over %d runs (min %d.%03d ms, max %d.%03d ms)\n' \
  $((median / 1000)) $((median % 1000)) "$runs" \
  $((sorted[0] / 1000)) $((sorted[0] % 1000)) $((sorted[runs - 1] / 1000)) $((sorted[runs - 1] % 1000))
