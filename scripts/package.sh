#!/usr/bin/env bash
# Builds the Debian package kortav_<version>_amd64.deb into the top folder, with Debian's
# hardening flags, in build-package/ (the program only, no tests), then runs lintian on it.
#
#   bash scripts/package.sh           the package of the working tree
#   bash scripts/package.sh --check   the package of the last commit, built twice, each time from
#                                     its own copy in a folder of its own and without the compiler
#                                     cache; says whether the two are the same bytes (exit 1 if not)
#
# The package is reproducible: every time in it is clamped to SOURCE_DATE_EPOCH (the last
# commit's time unless set), the compiler writes no build folder into the program, and the
# installed program keeps neither debugging data nor the compiler's notes.
set -euo pipefail
shopt -s inherit_errexit
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: bash scripts/package.sh [--check]" >&2; exit 2 ;;
esac

bash "$here/scripts/install-deps.sh"
# What packaging needs besides the build: dpkg-shlibdeps and dpkg-buildflags, file (CPack reads
# the binaries with it) and lintian.
for p in dpkg-dev file lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    DEBIAN_FRONTEND=noninteractive ${SUDO:-$( [ "$(id -u)" -ne 0 ] && echo sudo )} apt-get install -y -qq --no-install-recommends "$p"
done

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)"
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"

# build SOURCE BUILD: configures and builds the program from SOURCE in BUILD and makes the package
# there; prints the package's path. Only the program is built: CPack's install does not build the
# benchmarks and tools first.
build() {
  local source="$1" build="$2"
  cmake -S "$source" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAV_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$source=. -ffile-prefix-map=$build=." \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
  cmake --build "$build" -j"$(nproc)" --target kortav > /dev/null
  rm -f "$build"/kortav_*.deb
  (cd "$build" && cpack -G DEB > /dev/null)
  ls "$build"/kortav_*.deb
}

if [ "$check" = 1 ]; then
  if [ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]; then
    echo "note: the working tree has changes; the check builds the last commit without them" >&2
  fi
  # The commit is fixed once, so both copies are of it even if the branch moves meanwhile.
  commit="$(git -C "$here" rev-parse HEAD)"
  short="$(git -C "$here" rev-parse --short "$commit")"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  # Two copies in folders of different lengths, so a build folder written into the package shows.
  debs=()
  for copy in first second-copy; do
    mkdir -p "$work/$copy/source"
    git -C "$here" archive --format=tar "$commit" | tar -x -C "$work/$copy/source"
    echo "building $short in $work/$copy" >&2
    debs+=("$(CCACHE_DISABLE=1 build "$work/$copy/source" "$work/$copy/build")")
  done
  sha256sum "${debs[@]}"
  if ! cmp -s "${debs[0]}" "${debs[1]}"; then
    echo "NOT REPRODUCIBLE: the two builds of the same commit differ" >&2
    exit 1
  fi
  echo "reproducible: both builds of $short give the same bytes," \
       "sha256 $(sha256sum < "${debs[0]}" | cut -d' ' -f1)"
  deb="$here/$(basename "${debs[0]}")"
  cp "${debs[0]}" "$deb"
else
  built="$(build "$here" "$here/build-package")"
  deb="$here/$(basename "$built")"
  cp "$built" "$deb"
fi
echo "$deb"
if command -v lintian > /dev/null; then
  lintian --info --pedantic "$deb" || { echo "lintian found errors" >&2; exit 1; }
fi
