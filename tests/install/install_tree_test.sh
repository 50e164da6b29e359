#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree: exactly
# the program, nagibar-plot and the manual page, the program and the page
# with the project's version, the page without a warning from groff or man.
#
# Usage: install_tree_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1
build=$2
version=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$dir/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$dir/install.log")"

# Everything below the prefix, directories too: an empty include/ or lib/
# would be something installed as well.
expected='bin
bin/nagibar
bin/nagibar-plot
share
share/man
share/man/man1
share/man/man1/nagibar.1'
tree=$(cd "$prefix" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
[ "$tree" = "$expected" ] || fail "the installed tree is not the three files:"$'\n'"$tree"
for f in bin/nagibar bin/nagibar-plot; do
  [ -f "$prefix/$f" ] && [ -x "$prefix/$f" ] || fail "$f is not an executable file"
done

status=0
out=$("$prefix/bin/nagibar" --version 2>"$dir/err") || status=$?
[ "$status" -eq 0 ] || fail "bin/nagibar --version ended with status $status"
[ "$out" = "nagibar $version" ] || fail "bin/nagibar --version printed '$out', not 'nagibar $version'"
[ ! -s "$dir/err" ] || fail "bin/nagibar --version wrote on stderr: $(cat "$dir/err")"

# The plot script under its installed name: in a directory without results
# it refuses in one line that names it.
mkdir "$dir/prazan"
status=0
(cd "$dir/prazan" && "$prefix/bin/nagibar-plot") >"$dir/plot" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q '^nagibar-plot: .* holds no result files' "$dir/plot" ||
  fail "bin/nagibar-plot in an empty directory: status $status, said: $(cat "$dir/plot")"

page=$prefix/share/man/man1/nagibar.1
grep -q "^\.TH NAGIBAR 1 .*\"nagibar $version\"" "$page" || fail "the manual page's title does not give version $version"
command -v groff >/dev/null && command -v man >/dev/null ||
  fail "groff and man are not installed (scripts/setup.sh installs groff-base and man-db)"
groff -ww -man -Tutf8 -z "$page" 2>"$dir/groff" || fail "groff failed on the manual page: $(cat "$dir/groff")"
[ ! -s "$dir/groff" ] || fail "groff -ww warns about the manual page:"$'\n'"$(cat "$dir/groff")"
# man -l as a reader gets it, with every warning on.
MANWIDTH=80 man --warnings=all -l "$page" >"$dir/man.txt" 2>"$dir/man.err" ||
  fail "man -l failed on the manual page: $(cat "$dir/man.err")"
[ ! -s "$dir/man.err" ] || fail "man -l warns about the manual page:"$'\n'"$(cat "$dir/man.err")"
for section in IME SINOPSIS OPIS OPCIJE DATOTEKE 'IZLAZNI STATUS' PRIMJERI 'VIDI TAKODER'; do
  grep -q "^$section\$" "$dir/man.txt" || fail "the manual page, as man shows it, has no section $section"
done

echo "ok: the install tree holds nagibar, nagibar-plot and nagibar.1 of version $version"
