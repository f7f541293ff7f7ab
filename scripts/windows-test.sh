#!/usr/bin/env bash
# Cross-builds every layer below the Qt front end, and kortav with the batch commands, for 64-bit
# Windows (MinGW-w64), then runs the test programs under Wine and prints the counts.
#
# Installs what it needs from Debian: MinGW-w64, Wine, CMake, Tcl (SQLite's amalgamation is made
# by a Tcl script) and GoogleTest's sources. SQLite comes from Debian's own source package of the
# version the Linux build links (a deb-src line for the archive this machine uses is added when
# there is none), built with Debian's options; GoogleTest from /usr/src/googletest.
#
#   bash scripts/windows-test.sh            build into build-windows/ and run the tests
#   bash scripts/windows-test.sh --build    build only
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$here/build-windows"
deps="$out/deps"
mkdir -p "$deps"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

packages=(g++-mingw-w64-x86-64-posix wine wine64 cmake make tcl dpkg-dev googletest libsqlite3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
updated=""
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  updated=1
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi

# SQLite's source, of the very version the Linux build links.
version="$(dpkg-query -W -f='${source:Version}' libsqlite3-dev)"
amalgamation="$deps/sqlite-$version"
if [ ! -f "$amalgamation/sqlite3.c" ]; then
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # The same archive and suites as the binary packages, for their sources.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed 's/^Types: deb$/Types: deb-src/' "$f" | $SUDO tee "${f%.sources}-src.sources" > /dev/null
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/kortav-deb-src.list > /dev/null
    fi
    updated=""
  fi
  [ -n "$updated" ] || $SUDO apt-get update -qq
  rm -rf "$deps/source" && mkdir -p "$deps/source"
  (cd "$deps/source" && apt-get source --download-only "sqlite3=$version" > /dev/null 2>&1 &&
    dpkg-source -x --no-check ./*.dsc tree > /dev/null)
  mkdir -p "$deps/amalgamation"
  (cd "$deps/amalgamation" && "$deps/source/tree/configure" --disable-tcl > /dev/null &&
    nice make sqlite3.c > /dev/null)
  mkdir -p "$amalgamation"
  cp "$deps/amalgamation/sqlite3.c" "$deps/amalgamation/sqlite3.h" "$amalgamation/"
fi

cmake -S "$here" -B "$out" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DTAV_SQLITE_SOURCE="$amalgamation" -DTAV_GTEST_SOURCE=/usr/src/googletest > /dev/null
nice cmake --build "$out" -j2 > "$out/build.log" 2>&1 || { tail -40 "$out/build.log"; echo "BUILD FAILED, see $out/build.log"; exit 1; }
echo "built: $(cd "$out" && ls kortav.exe tav_*_tests.exe | tr '\n' ' ')"
[ "${1:-}" = "--build" ] && exit 0

# A Wine prefix of its own, made once; Wine's notes go to the log, not the counts.
export WINEPREFIX="$out/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || wineboot -i > /dev/null 2>&1 || true
# Folders made by the tests get the modes a clerk's system gives, whatever this shell's umask.
umask 022

passed=0; failed=0; skipped=0
log="$out/tests.log"
: > "$log"
for exe in "$out"/tav_*_tests.exe; do
  name="$(basename "$exe" .exe)"
  set +e
  (cd "$out" && timeout 1200 wine "$exe" --gtest_color=no) 2>&1 | tr -d '\r' > "$out/$name.log"
  rc=${PIPESTATUS[0]}
  set -e
  cat "$out/$name.log" >> "$log"
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$out/$name.log" | tail -1)
  f=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:/\1/p' "$out/$name.log" | tail -1)
  s=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below:/\1/p' "$out/$name.log" | tail -1)
  p=${p:-0}; f=${f:-0}; s=${s:-0}
  if [ "$rc" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; echo "$name: ended with code $rc before its summary"; fi
  printf '%-22s %4d passed %3d failed %3d skipped\n' "$name" "$p" "$f" "$s"
  passed=$((passed + p)); failed=$((failed + f)); skipped=$((skipped + s))
done

if [ "$skipped" -gt 0 ]; then
  echo
  echo "Skipped, and why:"
  # GoogleTest prints the reason given to GTEST_SKIP() just before the test's SKIPPED line.
  awk '/^\[ RUN      \]/ {name=$4; why=""} /: Skipped$/ {getline; why=$0}
       /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {print "  " name ": " why}' "$log" | sort -u
fi
if [ "$failed" -gt 0 ]; then
  echo
  echo "Failed:"
  grep -h '^\[  FAILED  \] [A-Za-z]' "$log" | sort -u | sed 's/^/  /'
fi

# One month through both builds of this tree: a billing file the project's own generator writes
# (import_bench --write-billing), then import, totals and generate, by the Linux kortav and by
# kortav.exe under Wine, each in folders of its own. The diskette files must be the same bytes.
echo
echo "The same month on Linux and under Wine:"
bash "$here/scripts/build.sh" kortav import_bench > "$out/linux-build.log" 2>&1 ||
  { tail -20 "$out/linux-build.log"; echo "LINUX BUILD FAILED, see $out/linux-build.log"; exit 1; }
month="$out/month"
rm -rf "$month" && mkdir -p "$month"
"$here/build/import_bench" --write-billing "$month/BILL0604.TXT" 2000
run_month() {
  local side="$1"; shift
  local dir="$month/$side"
  mkdir -p "$dir/program" "$dir/A"
  printf '1234567897:ACME TRADING:12 MAIN ST                    :PASIG CITY:555-1234\r\n' > "$dir/program/empdet.txt"
  printf 'guest:tulip\n' > "$dir/login" && chmod 400 "$dir/login"
  local opts=(--program-folder program --diskette-folder A --password-file login)
  (cd "$dir" && "$@" "${opts[@]}" import ../BILL0604.TXT) > "$dir/import.log" 2>&1 ||
    { cat "$dir/import.log"; echo "$side: import failed"; return 1; }
  (cd "$dir" && "$@" "${opts[@]}" totals) > "$dir/totals.log" 2>&1 ||
    { cat "$dir/totals.log"; echo "$side: totals failed"; return 1; }
  local due
  due="$(sed -n 's/^Total Amt Due: *\([0-9,.]*\).*/\1/p' "$dir/totals.log" | tr -d ',\r')"
  (cd "$dir" && "$@" "${opts[@]}" generate --month 062004 --sbr tr0001 --date 06302004 --amount "$due" \
    --reconciling 0) > "$dir/generate.log" 2>&1 ||
    { cat "$dir/generate.log"; echo "$side: generate failed"; return 1; }
  printf '  %-8s %s rows, due %s\n' "$side" "$(sed -n 's/^\([0-9]*\) loan rows.*/\1/p' "$dir/import.log")" "$due"
}
same=0
if run_month linux "$here/build/kortav" && run_month windows wine "$out/kortav.exe"; then
  linux_file="$(ls "$month/linux/A")"
  windows_file="$(ls "$month/windows/A")"
  linux_sum="$(sha256sum < "$month/linux/A/$linux_file" | cut -d' ' -f1)"
  windows_sum="$(sha256sum < "$month/windows/A/$windows_file" | cut -d' ' -f1)"
  echo "  linux    $linux_sum  $linux_file"
  echo "  windows  $windows_sum  $windows_file"
  if [ "$linux_file" = "$windows_file" ] && [ "$linux_sum" = "$windows_sum" ]; then
    same=1
    echo "  the same diskette file"
  else
    echo "  THE DISKETTE FILES DIFFER"
  fi
fi

echo
echo "windows: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$same" -eq 1 ]
