#!/usr/bin/env bash
# Runs one search of a given kind (bench/vrsta_bench.cpp) over seeds and
# problems, several at a time under nice, and sums up per problem: the seeds
# whose best reached the rounding level by interval means, those whose front
# held such a member, the median seconds and the median described Kazna of
# the best.
#
# Usage: scripts/vrste.sh NAME "KIND ARGUMENTS" [problem folder ...]
#   e.g. scripts/vrste.sh B "srednje cvorova=30 cijele=5" bench/novi/polinom6
# Without problems: polinom, kvartni, eksp_sinus, polinom6, sin_cos, x_log.
# SJEMENA (default 6) seeds, PARALELNO (default 12) at a time; the lines go
# to build/vrste/NAME.txt. Expects build/bench/nagibar_bench_vrsta.
set -euo pipefail
cd "$(dirname "$0")/.."
ime=$1
vrsta=$2
shift 2
problemi=("$@")
if [ ${#problemi[@]} -eq 0 ]; then
  problemi=(bench/problemi/polinom bench/usporedba/kvartni bench/problemi/eksp_sinus
            bench/novi/polinom6 bench/novi/sin_cos bench/novi/x_log)
fi
program=${PROGRAM:-$PWD/build/bench/nagibar_bench_vrsta}
mkdir -p build/vrste
izlaz=build/vrste/$ime.txt
: >"$izlaz"
for p in "${problemi[@]}"; do
  for s in $(seq 1 "${SJEMENA:-6}"); do echo "$p $s"; done
done | xargs -P "${PARALELNO:-12}" -L 1 bash -c '
  red=$(cd "$0" && nice "'"$program"'" "$1" '"$vrsta"')
  echo "$(basename "$0") $1 $red" >>"'"$izlaz"'"'
echo "== $ime: $vrsta"
sort -k1,1 -k2n "$izlaz" | awk '
  function polje(ime,   i) { for (i = 3; i <= NF; ++i) if (index($i, ime "=") == 1) return substr($i, length(ime) + 2) }
  function medijan(a, n,   i, j, t) {
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  { p = $1; if (!(p in n)) red[++np] = p; k = ++n[p]
    nasla[p] += polje("nasla"); fronta[p] += polje("frontaNasla")
    sek[p, k] = polje("sekundi") + 0; kaz[p, k] = polje("kazna") + 0 }
  END {
    printf "%-20s %6s %6s %8s %10s\n", "problem", "found", "front", "median s", "median K"
    for (i = 1; i <= np; ++i) { p = red[i]
      for (k = 1; k <= n[p]; ++k) { s[k] = sek[p, k]; q[k] = kaz[p, k] }
      printf "%-20s %3d/%-2d %3d/%-2d %8.1f %10.3g\n", p, nasla[p], n[p], fronta[p], n[p], medijan(s, n[p]), medijan(q, n[p]) } }'
