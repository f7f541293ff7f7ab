#!/usr/bin/env bash
# Sets everything up and starts the program. The program folder (and the working folder, where
# pass.txt lives) is $KORTAV_HOME, by default ~/kortav; the diskette folder is its A/ subfolder.
# Extra arguments go to the program (see --help).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
home="${KORTAV_HOME:-$HOME/kortav}"
mkdir -p "$home/A"
cd "$home"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under xvfb-run." >&2
  exec xvfb-run -a "$here/build/kortav" --program-folder "$home" --diskette-folder "$home/A" "$@"
fi
exec "$here/build/kortav" --program-folder "$home" --diskette-folder "$home/A" "$@"
