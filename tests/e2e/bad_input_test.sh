#!/usr/bin/env bash
# Runs nagibar in working directories with bad input, its output into a file:
# each must end at once with status 1, write the title's lines and its one
# sentence on the line after them, then at most the lines that say what to
# fix, and nothing else, and leave the directory as it was (no ZaGnuplot, no
# uzorak).
#
# Usage: bad_input_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

program=$(realpath "$1")
dir=$(mktemp -d)

cleanup() { rm -rf "$dir"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# name | operatori ("-" for no file) | ulaz ("-" for no file) | sentence |
# the lines after it (\n between them, as printf %b reads them)
slucajevi=(
  "no operatori|-|0 1 x^2|Ne postoji datoteka operatori!"
  "no ulaz|+ *|-|Ne postoji datoteka ulaz!"
  "no operatori and no ulaz|-|-|Ne postoji datoteka operatori!"
  "only unknown names|SIN Sin plus ** log sinx +*|0 1 x^2|Datoteka operatori ne navodi nijedan operator!"
  "empty operatori||0 1 x^2|Datoteka operatori ne navodi nijedan operator!"
  "unknown names and no ulaz|PLUS|-|Datoteka operatori ne navodi nijedan operator!"
  "empty interval|+ *|1 1 x|Interval u datoteci ulaz nije ispravan!"
  "reversed interval|+ *|1 0 x|Interval u datoteci ulaz nije ispravan!"
  "interval too fine for its bounds|+ *|1e17 1.000000000000015e17 x|Interval u datoteci ulaz nije ispravan!|Za granice oko 1e+17 mora biti sirok barem 320000, a sirok je 1504."
  "function does not parse|+ *|0 1 x^^|Funkcija u datoteci ulaz nije ispravna!|x^^\n  ^"
  "unknown variable|+ *|0 1 y*2|Funkcija u datoteci ulaz nije ispravna!|y*2\n^"
  "text after the function|+ *|0 1 sin(x) + 1 whatever|Funkcija u datoteci ulaz nije ispravna!|sin(x) + 1 whatever\n           ^"
  "decimal comma in a bound|+ *|0,5 1 x|Datoteka ulaz nije potpuna!|Granica nije broj: 0,5 (decimalni zarez? pisite 0.5)"
  "bound not a number|+ *|0 one x|Datoteka ulaz nije potpuna!|Granica nije broj: one"
  "division by zero at the lower bound|+ *|0 1 1/x|Funkcija se ne moze izracunati za x = 0.000000!"
  "logarithm of a negative number inside|+ *|0 1 log(0.555-x)|Funkcija se ne moze izracunati za x = 0.560000!"
  "only the lower bound|+ *|0|Datoteka ulaz nije potpuna!"
  "no function|+ *|0 1|Datoteka ulaz nije potpuna!"
  "empty ulaz|+ *||Datoteka ulaz nije potpuna!"
)

naslov=$'Nagibar funkcija\nSjeme: 1\nTrazi formulu derivacije zadane funkcije\ngenetskim programiranjem nad stablima izraza\n'
n=0
for slucaj in "${slucajevi[@]}"; do
  IFS='|' read -r ime operatori ulaz poruka naputak <<<"$slucaj"
  [ -z "$naputak" ] || poruka="$poruka"$'\n'"$(printf '%b' "$naputak")"
  n=$((n + 1))
  w="$dir/$n"
  mkdir "$w"
  [ "$operatori" = "-" ] || printf '%s\n' "$operatori" >"$w/operatori"
  [ "$ulaz" = "-" ] || printf '%s\n' "$ulaz" >"$w/ulaz"
  prije=$(ls -A "$w")

  # A search would take far longer than this.
  status=0
  (cd "$w" && exec timeout 30 "$program" -j 1 --sjeme 1 </dev/null >"$w.out" 2>"$w.err") || status=$?
  [ "$status" -ne 124 ] || fail "$ime: still running after 30 s"
  [ "$status" -eq 1 ] || fail "$ime: status $status, not 1"
  [ ! -s "$w.err" ] || fail "$ime: stderr is not empty: $(cat "$w.err")"
  [ "$(ls -A "$w")" = "$prije" ] || fail "$ime: the program wrote into the working directory: $(ls -A "$w")"

  # Plain lines, the output being a file: the title, then the sentence.
  raw=$(cat "$w.out"; echo x)
  raw=${raw%x}
  [ "$raw" = "$naslov$poruka"$'\n' ] ||
    fail "$ime: the output is not the title's lines and '$poruka': $(printf '%q' "$raw")"
  ! grep -q -e "Trazim" -e "Gotovo" "$w.out" || fail "$ime: the program searched or printed a result"
  echo "ok: $ime"
done
