#!/usr/bin/env bash
# Runs nagibar to its normal end on examples/kvadrat (x^2 on [0, 1] with + and
# *, usually solved exactly in the first run): status 0, the best formula
# printed once with its simplified form and the exact derivative 2*x beside
# it, ZaGnuplot complete and ending with entry n/n, uzorak the
# sample of 2x, Fronta the front's rows shown, and result files of an
# earlier run replaced.
#
# Usage: normal_end_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"
primjeri=$(realpath "$2")


for pokusaj in 1 2 3; do
  pricekaj_novu_sekundu
  w="$dir/kvadrat$pokusaj"
  mkdir "$w"
  cp "$primjeri/kvadrat/operatori" "$primjeri/kvadrat/ulaz" "$w/"
  # Left from an earlier run; all must be replaced, not appended to.
  printf 'stari ZaGnuplot\n' >"$w/ZaGnuplot"
  printf 'stari uzorak\n' >"$w/uzorak"
  printf 'stara Fronta\n' >"$w/Fronta"

  start=$(date +%s)
  pokreni_do_kraja "$w"
  echo "run $pokusaj ended after $(($(date +%s) - start)) s with status $status"

  [ "$status" -eq 0 ] || fail "status after a normal end is $status, not 0"
  [ ! -s "$w.err" ] || fail "stderr is not empty: $(cat "$w.err")"
  procitaj_formulu "$w.out"
  [[ "$formula" =~ ^[-x0-9.()+*]+$ ]] || fail "the formula '$formula' uses more than + and *"
  [ -n "$sazeto" ] || fail "no simplified form of '$formula'"
  provjeri_derivaciju "${dotjerano:-$sazeto}" "$derivacija" "2*x"

  # uzorak: 100 lines, the quotients of x^2, that is x[i] + x[i+1] = 2m.
  [ "$(wc -l <"$w/uzorak")" -eq 100 ] || fail "uzorak has $(wc -l <"$w/uzorak") lines, not 100"
  [ "$(head -n 1 "$w/uzorak")" = "0.005000 0.010000" ] || fail "the first line of uzorak is '$(head -n 1 "$w/uzorak")'"
  [ "$(tail -n 1 "$w/uzorak")" = "0.995000 1.990000" ] || fail "the last line of uzorak is '$(tail -n 1 "$w/uzorak")'"
  awk 'NF != 2 || $1 !~ /^[0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9]$/ || $2 !~ /^[0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9]$/ ||
       $2 - 2 * $1 > 2e-6 || 2 * $1 - $2 > 2e-6 || $1 - (NR - 0.5) / 100 > 2e-6 || (NR - 0.5) / 100 - $1 > 2e-6 {
         print "line " NR ": " $0; bad = 1; exit }
       END { exit bad }' "$w/uzorak" || fail "uzorak is not the sample of 2x at the midpoints"

  # ZaGnuplot: k entries of plot, pause k'/k, empty line, each improving on
  # the one before; the last is the formula shown.
  provjeri_zagnuplot "$w"
  if [ "$k" -eq 0 ]; then
    # The first random individual was already exact: nothing to keep.
    echo "note: the first random individual was exact, ZaGnuplot is empty; trying again"
    [ "$pokusaj" -lt 3 ] || fail "three runs kept no improvement"
    continue
  fi
  [ "$formula" = "$zadnja" ] || fail "the formula shown '$formula' is not the last improvement '$zadnja'"
  provjeri_dotjerano "$zadnja_dobrota"
  provjeri_frontu "$w"
  [ "$(ls "$w" | wc -l)" -eq 5 ] || fail "the working directory holds other files than the input and the three results: $(ls "$w")"

  echo "ok: normal end, status 0, $k improvements, best '$formula' (dobrota $zadnja_dobrota)"
  exit 0
done
