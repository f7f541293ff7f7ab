#!/usr/bin/env bash
# Sets up, builds the program alone (not the tests) and starts it. Without options the program
# keeps its files in ~/.local/share/kortav (see kortav --help); with KORTAV_HOME set it runs in
# that folder with --program-folder "$KORTAV_HOME". Extra arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh" kortav
args=()
if [ -n "${KORTAV_HOME:-}" ]; then
  mkdir -p "$KORTAV_HOME/A"
  cd "$KORTAV_HOME"
  args=(--program-folder "$KORTAV_HOME" --diskette-folder "$KORTAV_HOME/A")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under xvfb-run." >&2
  exec xvfb-run -a "$here/build/kortav" "${args[@]}" "$@"
fi
exec "$here/build/kortav" "${args[@]}" "$@"
