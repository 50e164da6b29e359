#!/usr/bin/env bash
# The described Kazna of the best formula of kept runs, at full precision:
# for each run directory (as scripts/fronta.sh redovi -o keeps them, named
# PROBLEM.sSEED, with the program's output in "izlaz"), the formula after
# "Gotovo! Najbolja nadena funkcija:" scored on the run's own input; then per
# problem the number of runs and the median. Works on runs of any build.
#
# Usage: scripts/kazne.sh DIR ...   (expects build/bench/nagibar_bench_kazna)
set -euo pipefail
cd "$(dirname "$0")/.."
alat=$PWD/build/bench/nagibar_bench_kazna
for d in "$@"; do
  for w in "$d"/*.s*; do
    [ -f "$w/izlaz" ] || continue
    formula=$(awk 'p { print; exit } /^Gotovo! Najbolja nadena funkcija:/ { p = 1 }' "$w/izlaz")
    [ -n "$formula" ] || continue
    kazna=$(cd "$w" && echo "$formula" | "$alat" | cut -d' ' -f1)
    echo "$(basename "${w%.s*}") $kazna"
  done
done | sort -k1,1 -k2g | awk '
  { v[$1, ++n[$1]] = $2 }
  END { for (p in n) { k = n[p]; m = k % 2 ? v[p, (k + 1) / 2] : (v[p, k / 2] + v[p, k / 2 + 1]) / 2
          printf "%-20s %d %.3g\n", p, k, m } }' | sort
