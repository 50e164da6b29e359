#!/usr/bin/env bash
# Sends SIGINT to nagibar: during the search (the result of the latest
# improvement is shown and both files are written whole, status 1), while it
# waits for its input (it ends at once with status 1 and writes nothing), and at
# many moments right after it starts (whatever it hits, the program ends
# promptly with a consistent result).
#
# Usage: interrupt_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

OPERATORI="+ - * / ^ sin ln"
# No exact fit: the derivative has a step, so the search runs until stopped.
ULAZ="0 3 exp(x)+abs(x-1.5)"
f_awk='exp(x) + (x < 1.5 ? 1.5 - x : x - 1.5)'

# Makes a fresh working directory $1 with the input files.
pripremi() {
  mkdir "$1"
  echo "$OPERATORI" >"$1/operatori"
  echo "$ULAZ" >"$1/ulaz"
}

# uzorak in $1: 100 lines "%lf %lf", the difference quotients of f at the
# midpoints of its samples, computed here the same way.
provjeri_uzorak() {
  local f="$1/uzorak"
  [ -f "$f" ] || fail "$f was not written"
  [ "$(wc -l <"$f")" -eq 100 ] || fail "$f has $(wc -l <"$f") lines, not 100"
  grep -Evq '^-?[0-9]+\.[0-9]{6} -?[0-9]+\.[0-9]{6}$' "$f" && fail "$f has a line that is not two numbers with six decimals"
  awk -v a=0 -v b=3 '
    function f(x) { return '"$f_awk"' }
    BEGIN { h = (b - a) / 100; x = a; for (i = 0; i <= 100; i++) { xs[i] = x; x = x + h } }
    { i = NR - 1; m = (xs[i] + xs[i + 1]) / 2; q = (f(xs[i + 1]) - f(xs[i])) / (xs[i + 1] - xs[i])
      if ($1 - m > 2e-6 || m - $1 > 2e-6 || $2 - q > 2e-6 || q - $2 > 2e-6) {
        printf "line %d: %s, expected %f %f\n", NR, $0, m, q; bad = 1; exit } }
    END { exit bad }' "$f" || fail "$f does not hold the difference quotients of f"
}

# 1. During the search. The program is left to keep a few improvements first;
# should none be kept by then (allowed, but then the formula cannot be
# compared), the run is repeated.
for pokusaj in 1 2 3; do
  w="$dir/trazi$pokusaj"
  pripremi "$w"
  pokreni "$w"
  cekaj_tekst "$w.out" "Kazna:" 3000 3 || fail "no three improvements written within 300 s"
  [ ! -e "$w/ZaGnuplot" ] || fail "ZaGnuplot was written before the end"
  t0=$(date +%s%N)
  kill -INT "$pid"
  cekaj_prekid "$w" "SIGINT during the search"
  t1=$(date +%s%N)
  echo "interrupt during the search: ended $(((t1 - t0) / 1000)) us after SIGINT"
  [ "$status" -eq 1 ] || fail "status after SIGINT during the search is $status, not 1"
  [ ! -s "$w.err" ] || fail "stderr is not empty: $(cat "$w.err")"
  procitaj_formulu "$w.out"
  provjeri_zagnuplot "$w"
  provjeri_uzorak "$w"
  provjeri_frontu "$w"
  [ ! -e "$w/ZaGnuplot.novi" ] && [ "$(ls "$w" | wc -l)" -eq 5 ] ||
    fail "the working directory holds other files than the input and the three results: $(ls "$w")"
  if [ "$k" -ge 1 ]; then
    [ "$formula" = "$zadnja" ] ||
      fail "the formula shown is not the last improvement: shown '$formula', last in ZaGnuplot '$zadnja'"
    provjeri_dotjerano "$zadnja_dobrota"
    break
  fi
  echo "note: no improvement kept before SIGINT, trying again"
  [ "$pokusaj" -lt 3 ] || fail "three runs kept no improvement in three draws"
done

# 2. While it waits for its input: "operatori" is a pipe that nobody writes,
# so the program waits in its open; SIGINT ends it at once.
w="$dir/fifo"
mkdir "$w"
mkfifo "$w/operatori"
echo "0 1 x^2" >"$w/ulaz"
pokreni "$w"
# The title is shown after the handler is installed.
cekaj_tekst "$w.out" "Nagibar funkcija" 600 || fail "no title within 60 s"
t0=$(date +%s%N)
kill -INT "$pid"
cekaj_kraj 10 || fail "the program did not end within 10 s of SIGINT while it waited for its input"
t1=$(date +%s%N)
echo "interrupt while waiting for operatori: ended $(((t1 - t0) / 1000)) us after SIGINT"
[ "$status" -eq 1 ] || fail "status after SIGINT before the input was read is $status, not 1"
[ ! -e "$w/ZaGnuplot" ] && [ ! -e "$w/uzorak" ] || fail "SIGINT before the input was read left result files: $(ls "$w")"
! grep -q -e "Gotovo" -e "Trazim" "$w.out" || fail "SIGINT before the input was read still searched or printed a result"

# 3. Right after the start, at moments that fall before the handler is
# installed, while the input is read, while the first population is built
# and early in the search. Every outcome must be whole: killed before the
# handler (status 130, nothing written), status 1 without output, or status 1
# with a result and both files consistent.
declare -A ishodi=()
n=0
for pauza in 0 0 0 0 0 0 0.001 0.001 0.002 0.002 0.003 0.004 0.005 0.006 0.008 0.01 0.015 0.02 0.03 0.05 0.08 0.12 0.2 0.3; do
  n=$((n + 1))
  w="$dir/rano$n"
  pripremi "$w"
  pokreni "$w"
  # Until the exec the signal would reach the job's shell, which ignores it.
  # The test is a builtin, so the loop is quick enough to catch the start.
  for ((i = 0; i < 200000; i++)); do
    [ "/proc/$pid/exe" -ef "$program" ] && break
  done
  [ "$pauza" = 0 ] || sleep "$pauza"
  kill -INT "$pid" 2>/dev/null || true
  cekaj_prekid "$w" "SIGINT sent ${pauza}s after the start"
  if grep -q "Gotovo" "$w.out"; then
    [ "$status" -eq 1 ] || fail "status $status after SIGINT at ${pauza}s, not 1"
    procitaj_formulu "$w.out"
    provjeri_zagnuplot "$w"
    provjeri_uzorak "$w"
    [ "$k" -eq 0 ] || [ "$formula" = "$zadnja" ] ||
      fail "SIGINT at ${pauza}s: the formula shown is not the last improvement"
    ishod="result with $k entries"
    [ "$k" -eq 0 ] && ishod="result of a fresh individual"
  else
    [ "$status" -eq 1 ] || [ "$status" -eq 130 ] || fail "status $status after SIGINT at ${pauza}s"
    [ ! -e "$w/ZaGnuplot" ] && [ ! -e "$w/uzorak" ] || fail "SIGINT at ${pauza}s wrote files but no result"
    ishod="status $status, nothing written"
  fi
  [ ! -s "$w.err" ] || fail "SIGINT at ${pauza}s: stderr is not empty: $(cat "$w.err")"
  ishodi["$ishod"]=$((${ishodi["$ishod"]:-0} + 1))
done
for ishod in "${!ishodi[@]}"; do echo "early SIGINT: ${ishodi[$ishod]} x $ishod"; done

echo "ok: SIGINT during the search, before the input, and right after the start"
