#!/usr/bin/env bash
# Runs nagibar, its output into a file, to its normal end on a derivative
# that + - * / sin cos cannot fit exactly, so that all eight runs go to their
# time limits: the output holds no escape byte, only plain lines in order
# (the title, each run's start followed by its improvements, one for each
# entry of ZaGnuplot with its fitness, never beyond 39.6 s, then the result),
# the whole search lasts at least eight stagnation limits (8 x 9.6 s), and it
# ends with status 0 and the last improvement as the result.
#
# Usage: full_search_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

# Eight runs of at least 9.6 s each, less a little for rounding.
NAJKRACE_SEKUNDI=75

w="$dir/work"
mkdir "$w"
echo "+ - * / sin cos" >"$w/operatori"
# exp has no exact form in these operators and abs gives the derivative a
# step, so no run ends on an exact fit.
echo "0 3 exp(x)+abs(x-1.5)" >"$w/ulaz"

start=$(date +%s)
pokreni_do_kraja "$w"
trajanje=$(($(date +%s) - start))
echo "the search ended after $trajanje s with status $status"

[ "$status" -eq 0 ] || fail "status after a normal end is $status, not 0"
[ ! -s "$w.err" ] || fail "stderr is not empty: $(cat "$w.err")"
[ "$trajanje" -ge "$NAJKRACE_SEKUNDI" ] ||
  fail "eight runs without an exact fit took only $trajanje s, less than eight stagnation limits"

# The output is a file: plain lines, each starting with its run.
mapfile -t runovi < <(grep -aoE "^Pokretanje: [0-9]+ / 8" "$w.out" | cut -d' ' -f2)
[ "${#runovi[@]}" -gt 0 ] || fail "no line 'Pokretanje:' was written"
prije=1
vidjeni=""
for r in "${runovi[@]}"; do
  [ "$r" -ge "$prije" ] && [ "$r" -le 8 ] || fail "the run shown goes from $prije to $r"
  prije=$r
  vidjeni+=" $r"
done
[ "$(tr ' ' '\n' <<<"$vidjeni" | sort -u | tr -d '\n')" = "12345678" ] ||
  fail "not every run from 1 to 8 was shown: $(tr ' ' '\n' <<<"$vidjeni" | sort -u | tr '\n' ' ')"
najvise=$(grep -aoE "Trajanje izvodenja: [0-9.]+s / 40$" "$w.out" | cut -d' ' -f3 | tr -d s | sort -n | tail -n 1)
[ -n "$najvise" ] || fail "no improvement with its 'Trajanje izvodenja:' was written"
awk -v s="$najvise" 'BEGIN { exit !(s <= 39.6) }' || fail "a run was shown at $najvise s, beyond its 39.6 s"

provjeri_obicne_redke "$w.out" "" "$w"
procitaj_formulu "$w.out"
[ -n "$sazeto" ] || fail "no simplified form of '$formula'"
# abs(x-1.5) differentiates to a quotient over abs, which no search result
# with these operators equals.
[[ "$derivacija" =~ ^[^\ ]*abs\(-1\.5\+x\)[^\ ]*\ \(najvece\ odstupanje:\ ([0-9.e+-]+|inf)\)$ ]] ||
  fail "the derivative row is '$derivacija'"
zadnja=$(grep '^plot "uzorak", ' "$w/ZaGnuplot" | tail -n 1 | sed 's/^plot "uzorak", //')
[ -n "$zadnja" ] || fail "ZaGnuplot holds no improvement after a whole search"
[ "$formula" = "$zadnja" ] || fail "the formula shown '$formula' is not the last improvement '$zadnja'"
k=$(grep -c '^plot ' "$w/ZaGnuplot")
grep -q "^pause -1 \" medurezultat $k/$k dobrota = " "$w/ZaGnuplot" || fail "the last caption is not $k/$k"
provjeri_dotjerano "$(grep '^pause ' "$w/ZaGnuplot" | tail -n 1 | sed 's/.* dobrota = \([0-9.]*\) .*/\1/')"
[ "$(wc -l <"$w/uzorak")" -eq 100 ] || fail "uzorak has $(wc -l <"$w/uzorak") lines, not 100"

echo "ok: eight runs shown in order, $trajanje s, status 0, $k improvements"
