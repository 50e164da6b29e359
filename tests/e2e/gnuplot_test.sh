#!/usr/bin/env bash
# Feeds the ZaGnuplot written by real nagibar runs (operators with powers
# and logarithms, stopped by SIGINT) to gnuplot, and also a ZaGnuplot written
# here in the same format with powers, logarithms and negative constants
# that a run may not produce: gnuplot must run every plot and pause, end with
# status 0 and report no error or warning.
#
# Usage: gnuplot_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

command -v gnuplot >/dev/null || fail "gnuplot is not installed (scripts/setup.sh installs it)"

# Runs gnuplot on ZaGnuplot in directory $1, which holds k entries ($2).
# With stdin at /dev/null "pause -1" reads end of file and goes on; the
# timeout only guards against a gnuplot that would wait anyway.
gnuplot_prolazi() {
  local w="$1" k="$2" status=0
  (cd "$w" && timeout 60 gnuplot -e "set terminal dumb" ZaGnuplot </dev/null >"$w.gp.out" 2>"$w.gp.err") || status=$?
  [ "$status" -ne 124 ] || fail "$w: gnuplot still waits after 60 s: pause -1 does not end at end of input"
  [ "$status" -eq 0 ] || fail "$w: gnuplot ended with status $status: $(cat "$w.gp.err")"
  if grep -i -e "error" -e "warning" "$w.gp.out" "$w.gp.err"; then
    fail "$w: gnuplot reported the lines above"
  fi
  # gnuplot shows the captions on stderr when stdin is no terminal.
  [ "$(cat "$w.gp.out" "$w.gp.err" | grep -o "medurezultat [0-9]*/$k " | wc -l)" -eq "$k" ] ||
    fail "$w: gnuplot did not show all $k pause captions: $(cat "$w.gp.out" "$w.gp.err" | tail -n 20)"
}

# 1. Real runs, stopped by SIGINT once a few improvements are kept. The run
# is repeated (a few times at most) until its file holds three entries with
# a power, a logarithm and a negative constant somewhere; every file
# written is fed to gnuplot.
sve=""
for pokusaj in 1 2 3 4 5 6 7 8; do
  pricekaj_novu_sekundu
  w="$dir/pravi$pokusaj"
  mkdir "$w"
  # Without "-" a negative derivative needs negative constants (or
  # logarithms below 1), so the formulas come with "(-" more often.
  echo "+ * ^ ln" >"$w/operatori"
  echo "1 2 log(x)*x^2-20*x" >"$w/ulaz"
  pokreni "$w"
  # Every improvement and every second of search redraws the rows.
  for _ in $(seq 300); do
    [ "$(grep -o "Trazim" "$w.out" | wc -l)" -ge 8 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -INT "$pid" 2>/dev/null || true
  cekaj_prekid "$w" "SIGINT"
  # An exact fit may end the search before the SIGINT: status 0 then.
  [ "$status" -eq 1 ] || [ "$status" -eq 0 ] || fail "the program ended with status $status"
  [ -f "$w/ZaGnuplot" ] && [ -f "$w/uzorak" ] || fail "the program wrote no ZaGnuplot or uzorak"

  k=$(grep -c '^plot ' "$w/ZaGnuplot" || true)
  gnuplot_prolazi "$w" "$k"
  echo "real run $pokusaj: $k entries, gnuplot ran them all"
  if [ "$k" -ge 3 ] && grep -qF '**' "$w/ZaGnuplot" && grep -qF 'log(' "$w/ZaGnuplot" &&
    grep -qF '(-' "$w/ZaGnuplot"; then
    sve=1
    break
  fi
done
if [ -z "$sve" ]; then
  echo "note: no real run gave three entries with **, log( and (- together; the written file below has them"
fi

# 2. A file in the program's format with what gnuplot might take badly:
# negative bases and exponents, logarithms of negative values, division by
# zero, overflow, nested powers. The sample is the one of the last real run.
w="$dir/pisani"
mkdir "$w"
cp "$dir/pravi$pokusaj/uzorak" "$w/uzorak"
formule=(
  '((x)**(-2.500000))*(log((-3.100000)+(x)))'
  '(log((x)*(x)))**((-1.000000)-(x))'
  '((-7.250000)**(x))-((x)/((x)-(x)))'
  '((exp(x))**(300.000000))+(log(log(log(-0.500000))))'
  '((((x)**(x))**(x))**(-0.125000))-((-42.000000)*(log(x)))'
  '(sin((-1.000000)**(0.500000)))/(cos(x))'
  '(((x)-(1.500000))**(2.000000))+((-0.000001)**(-3.000000))'
)
zapisi_zagnuplot "$w" "${formule[@]}"
k=${#formule[@]}
gnuplot_prolazi "$w" "$k"

echo "ok: gnuplot runs the written ZaGnuplot files"
