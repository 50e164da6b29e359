#!/usr/bin/env bash
# Figures of the front, measured on the whole program at the full default time.
#
#   scripts/fronta.sh [-j N] [-s "1 2 3 4 5 6"] [-p PARALLEL] [problem dir ...]
#     Runs every problem (default: bench/problemi/* and bench/usporedba/*)
#     with -j N (default 1) and each seed, PARALLEL runs at a time (default
#     6, at a lower priority), and prints per problem over the seeds: the
#     median length of the recommended row's formula and of Sazeto's text,
#     in how many runs a row of the front is equal to the exact derivative
#     ("(jednako)") and whether the median run's is, and the median fitness
#     of the best formula (the last entry of ZaGnuplot).
set -euo pipefail
cd "$(dirname "$0")/.."
jovi=1
sjemena="1 2 3 4 5 6"
usporedo=6
while getopts "j:s:p:" o; do
  case $o in
    j) jovi=$OPTARG ;;
    s) sjemena=$OPTARG ;;
    p) usporedo=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- bench/problemi/* bench/usporedba/*

scripts/setup.sh program
cmake -S . -B build-program -DCMAKE_BUILD_TYPE=Release -DNAGIBAR_TESTS=OFF -DNAGIBAR_BENCH=OFF -DNAGIBAR_FUZZ=OFF >/dev/null
cmake --build build-program -j"${NAGIBAR_JOBS:-6}" --target nagibar >/dev/null
program=$(pwd)/build-program/nagibar
rad=$(mktemp -d)
trap 'rm -rf "$rad"' EXIT

# One run: problem $1, seed $2; appends "problem recommended_len sazeto_len
# equal fitness".
jedan() {
  local p=$1 s=$2 w
  w=$rad/$(basename "$p").s$s
  mkdir -p "$w"
  cp "$p/operatori" "$p/ulaz" "$w/"
  (cd "$w" && nice -n 5 "$program" -j "$jovi" --sjeme "$s" </dev/null >izlaz 2>&1) || true
  local preporucena sazeto jednako dobrota
  preporucena=$(awk -F'\t' '$4 == "preporucena" { print length($3) }' "$w/Fronta")
  sazeto=$(sed -n 's/^Sazeto: //p' "$w/izlaz" | awk '{ print length($0) }')
  jednako=$(sed -n '/^Fronta (/,$p' "$w/izlaz" | grep -c '(jednako)' || true)
  dobrota=$(grep -o 'dobrota = [0-9.]*' "$w/ZaGnuplot" | tail -n 1 | cut -d' ' -f3)
  echo "$(basename "$p") ${preporucena:-nan} ${sazeto:-nan} $jednako ${dobrota:-nan}" >>"$rad/rezultati"
}
export -f jedan
export program rad jovi
for p in "$@"; do for s in $sjemena; do echo "$p $s"; done; done |
  xargs -P "$usporedo" -n 2 bash -c 'jedan "$0" "$1"'

echo "problem runs median_recommended_len median_sazeto_len runs_with_jednako median_run_jednako median_fitness"
sort -k1,1 -k5,5g "$rad/rezultati" | awk '
  function med(a, n) { asort(a); return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  function ispisi() {
    if (n == 0) return
    # The median run by fitness (the lower middle one of an even count).
    printf "%s %d %g %g %d %s %g\n", kp, n, med(pr, n), med(sz, n), nj, (jm[int((n + 1) / 2)] ? "yes" : "no"), med(d, n)
    delete pr; delete sz; delete d; delete jm; n = 0; nj = 0
  }
  { if ($1 != kp) { ispisi(); kp = $1 } n++; pr[n] = $2; sz[n] = $3; jm[n] = $4 > 0; nj += $4 > 0; d[n] = $5 }
  END { ispisi() }'
cat "$rad/rezultati" >&2
