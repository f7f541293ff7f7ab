#!/usr/bin/env bash
# Builds the Debian package kortav_<version>_amd64.deb into the top folder, with Debian's
# hardening flags, in build-package/ (the program only, no tests), then runs lintian on it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
# What packaging needs besides the build: dpkg-shlibdeps and dpkg-buildflags, file (CPack reads
# the binaries with it) and lintian.
for p in dpkg-dev file lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    DEBIAN_FRONTEND=noninteractive ${SUDO:-$( [ "$(id -u)" -ne 0 ] && echo sudo )} apt-get install -y -qq --no-install-recommends "$p"
done
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cmake -S "$here" -B "$here/build-package" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAV_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$here/build-package" -j"$(nproc)" --target kortav
rm -f "$here/build-package"/kortav_*.deb
(cd "$here/build-package" && cpack -G DEB > /dev/null)
deb=$(cd "$here/build-package" && ls kortav_*.deb)
cp "$here/build-package/$deb" "$here/$deb"
echo "$here/$deb"
if command -v lintian > /dev/null; then
  lintian --info "$here/$deb" || { echo "lintian found errors" >&2; exit 1; }
fi
