#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree: exactly
# the program, nagibar-plot and their gzipped manual pages, the program and
# the pages with the project's version, each page without a warning from
# groff or man.
#
# Usage: install_tree_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

prefix=$dir/prefix
"$tool" --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$dir/install.log")"

# Everything below the prefix, directories too: an empty include/ or lib/
# would be something installed as well.
expected='bin
bin/nagibar
bin/nagibar-plot
share
share/man
share/man/man1
share/man/man1/nagibar-plot.1.gz
share/man/man1/nagibar.1.gz'
tree=$(cd "$prefix" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
[ "$tree" = "$expected" ] || fail "the installed tree is not the four files:"$'\n'"$tree"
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

command -v groff >/dev/null && command -v man >/dev/null ||
  fail "groff and man are not installed (scripts/setup.sh installs groff-base and man-db)"
# Each page: its title with the version, no warning from groff -ww nor from
# man -l as a reader gets it (every warning on), and its sections as man
# shows them; nagibar-plot takes no options.
for name in nagibar nagibar-plot; do
  page=$prefix/share/man/man1/$name.1.gz
  gzip -dc "$page" | grep -q "^\.TH ${name^^} 1 .*\"nagibar $version\"" ||
    fail "the title of $name.1 does not give version $version"
  gzip -dc "$page" | groff -ww -man -Tutf8 -z 2>"$dir/groff" || fail "groff failed on $name.1: $(cat "$dir/groff")"
  [ ! -s "$dir/groff" ] || fail "groff -ww warns about $name.1:"$'\n'"$(cat "$dir/groff")"
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings=all -E UTF-8 -l "$page" >"$dir/man.txt" 2>"$dir/man.err" ||
    fail "man -l failed on $name.1: $(cat "$dir/man.err")"
  [ ! -s "$dir/man.err" ] || fail "man -l warns about $name.1:"$'\n'"$(cat "$dir/man.err")"
  sections=(IME SINOPSIS OPIS DATOTEKE 'IZLAZNI STATUS' PRIMJERI 'VIDI TAKODER')
  [ "$name" = nagibar-plot ] || sections+=(OPCIJE)
  for section in "${sections[@]}"; do
    grep -q "^$section\$" "$dir/man.txt" || fail "$name.1, as man shows it, has no section $section"
  done
done

echo "ok: the install tree holds nagibar, nagibar-plot and their pages of version $version"
