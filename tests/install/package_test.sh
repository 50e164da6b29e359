#!/usr/bin/env bash
# Builds the Debian package from the build, as cpack -G DEB does in the
# README, into a temporary directory and checks it: exactly the program,
# nagibar-plot, their gzipped manual pages, the copyright file and the
# changelog, and not one error or warning from lintian at its default
# settings.
#
# Usage: package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

for p in dpkg-shlibdeps lintian; do
  command -v $p >/dev/null || fail "$p is not installed (scripts/setup.sh installs dpkg-dev and lintian)"
done
"$tool" -G DEB --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 5 "$dir/cpack.log")"
deb=$(find "$dir" -maxdepth 1 -name "nagibar_${version}_*.deb")
[ -n "$deb" ] || fail "cpack made no nagibar_${version}_*.deb: $(ls "$dir")"

expected='./usr/bin/nagibar
./usr/bin/nagibar-plot
./usr/share/doc/nagibar/changelog.gz
./usr/share/doc/nagibar/copyright
./usr/share/man/man1/nagibar-plot.1.gz
./usr/share/man/man1/nagibar.1.gz'
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package does not hold the six files:"$'\n'"$files"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# lintian says "running with root privileges is not recommended" under root,
# which is no tag: only its tags count.
status=0
lintian --fail-on error,warning "$deb" >"$dir/lintian" 2>&1 || status=$?
tags=$(grep -E '^[EW]: ' "$dir/lintian" || true)
[ "$status" -eq 0 ] && [ -z "$tags" ] || fail "lintian (status $status) finds:"$'\n'"$(cat "$dir/lintian")"

echo "ok: $(basename "$deb") holds the six files and lintian finds no error or warning"
