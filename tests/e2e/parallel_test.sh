#!/usr/bin/env bash
# Several searches at once, and the command line.
# 1. A bad option, a missing or out-of-range value: one line on stderr,
#    status 2, nothing on stdout and no file written; --help and --version
#    answer with status 0.
# 2. Three searches on exp(x) (no exact fit): a search killed with SIGKILL is
#    reported in one line and the others go on; then SIGINT: status 1, the
#    latest improvement shown, ZaGnuplot whole with every improvement beating
#    the one before by the 0.99 rule, and no search left running.
# 3. SIGTERM to the program ends every search with it.
# 4. A normal end with four searches on x^2: status 0 and the exact fit.
#
# Usage: parallel_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

# 1. The command line.
w="$dir/opcije"
mkdir "$w"
printf '+ *\n' >"$w/operatori"
printf '0 1 x^2\n' >"$w/ulaz"
prije=$(ls -A "$w")
for slucaj in "-j 0" "-j 65" "-j" "-j x" "--sjeme" "--sjeme -1" "--sjeme 4294967296" "--vrijeme 9" \
  "--vrijeme=86401" "--vrijeme 30s" "-j 2 --vrijeme" "--bogus" "ulaz" "-j 2 --help=x"; do
  status=0
  # shellcheck disable=SC2086
  (cd "$w" && exec timeout 10 "$program" $slucaj </dev/null >"$w.out" 2>"$w.err") || status=$?
  [ "$status" -eq 2 ] || fail "'$slucaj': status $status, not 2"
  [ ! -s "$w.out" ] || fail "'$slucaj': something on stdout: $(cat "$w.out")"
  [ "$(wc -l <"$w.err")" -eq 1 ] || fail "'$slucaj': not one line on stderr: $(cat "$w.err")"
  grep -q '^nagibar: ' "$w.err" || fail "'$slucaj': the line does not name the program: $(cat "$w.err")"
  [ "$(ls -A "$w")" = "$prije" ] || fail "'$slucaj': a file was written: $(ls -A "$w")"
done
(cd "$w" && "$program" --help >"$w.out") || fail "--help: status $?"
grep -q '^Uporaba: nagibar ' "$w.out" || fail "--help: no usage line"
(cd "$w" && "$program" --version >"$w.out") || fail "--version: status $?"
grep -qE '^nagibar [0-9]+\.[0-9]+\.[0-9]+$' "$w.out" || fail "--version: $(cat "$w.out")"
[ "$(ls -A "$w")" = "$prije" ] || fail "--help or --version wrote a file: $(ls -A "$w")"
echo "ok: the command line"

# The searches, children of the program `pid`.
djeca() { pgrep -P "$pid" || true; }

# Starts the program with options $2 on exp(x) in directory $1 and waits for
# its first improvement; sets `pretrage`, the pids of its searches.
pokreni_pretrage() {
  w=$1
  mkdir "$w"
  printf '+ *\n' >"$w/operatori"
  printf '0 1 exp(x)\n' >"$w/ulaz"
  OPCIJE=$2 pokreni "$w"
  cekaj_tekst "$w.out" "Pretraga: " 3000 || fail "no improvement within 300 s"
  mapfile -t pretrage < <(djeca)
}

# 2. A search that dies, then Ctrl+C.
pokreni_pretrage "$dir/tri" "-j 3 --sjeme 7"
[ "${#pretrage[@]}" -eq 3 ] || fail "${#pretrage[@]} searches run, not 3"
kill -KILL "${pretrage[1]}"
cekaj_tekst "$w.out" "je neocekivano zavrsila (signalom 9); ostale se nastavljaju." 600 ||
  fail "the death of a search was not reported"
[ "$(djeca | wc -l)" -eq 2 ] || fail "the other searches did not go on"
sleep 1
kill -INT "$pid"
cekaj_prekid "$w" "SIGINT with three searches"
[ "$status" -eq 1 ] || fail "status $status after SIGINT, not 1"
for p in "${pretrage[@]}"; do
  ! kill -0 "$p" 2>/dev/null || fail "search $p still runs after the program's end"
done
[ "$(grep -c 'neocekivano' "$w.out")" -eq 1 ] || fail "more than one search reported dead"
grep -qx 'Sjeme: 7' "$w.out" || fail "the seed is not shown"
provjeri_zagnuplot "$w"
[ "$k" -ge 1 ] || fail "no improvement kept"
procitaj_formulu "$w.out"
[ "$formula" = "$zadnja" ] || fail "the result '$formula' is not the latest improvement '$zadnja'"
[ "$(wc -l <"$w/uzorak")" -eq 100 ] || fail "uzorak is not whole"
[ "$(grep -c '^Pretraga: [1-3]  Pokretanje: ' "$w.out")" -eq "$k" ] ||
  fail "not one line naming its search for every kept improvement"
echo "ok: a search that dies, then SIGINT: status 1, $k improvements kept"

# 3. SIGTERM: the searches end with the program.
pokreni_pretrage "$dir/term" "-j 2"
kill -TERM "$pid"
cekaj_kraj 10 || fail "the program did not end within 10 s of SIGTERM"
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, not 143"
for p in "${pretrage[@]}"; do
  ! kill -0 "$p" 2>/dev/null || fail "search $p still runs after SIGTERM"
done
echo "ok: SIGTERM ends every search"

# 4. A normal end with several searches: x^2, which a search fits exactly;
#    the others stop then, as the runs of one search do.
w="$dir/kvadrat"
mkdir "$w"
cp "$2/kvadrat/operatori" "$2/kvadrat/ulaz" "$w/"
OPCIJE="-j 4" pokreni_do_kraja "$w"
[ "$status" -eq 0 ] || fail "status $status after a normal end with four searches, not 0"
provjeri_zagnuplot "$w"
procitaj_formulu "$w.out"
[ "$formula" = "$zadnja" ] || fail "the result '$formula' is not the latest improvement '$zadnja'"
[ "$zadnja_dobrota" = "0.000000" ] || fail "x^2 was not fitted exactly: $zadnja_dobrota"
# Which search wins is a matter of timing; a fitted one may win with a
# formula such as 2.88539*log(2^x), equal to 2*x only by numbers.
case "$derivacija" in
  "2*x (jednako)" | "2*x (jednako, numericki)") ;;
  *) fail "the derivative row is '$derivacija'" ;;
esac
echo "ok: a normal end with four searches"
