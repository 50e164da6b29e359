#!/usr/bin/env bash
# Counts with callgrind the instructions of the steps the benchmark times (a
# population matured by a seeded search, then seeded steps from it, replayed
# once unprofiled first so that the values' pool is warm) and prints
# the costliest functions and the share fparser's Parse and Eval take.
#
# Usage: scripts/profile.sh [problem from bench/problemi, default polinom] [srednje|linearni|kratki]
# A problem elsewhere is named from bench/problemi, e.g. ../novi/kvocijent.
# With "srednje", the steps of a search that scores by interval means, from
# the same matured population (its members rescored so); with "linearni",
# of one that also fits its terms' coefficients; with "kratki", the steps of
# a fitting search of the default -j from a population such a search matured.
# NAGIBAR_JOBS sets the build's parallel jobs (default 6).
set -euo pipefail
cd "$(dirname "$0")/.."
problem=${1:-polinom}
nacin=${2:-}
scripts/setup.sh
cmake -S . -B build-profile -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O3 -DNDEBUG -g" -DNAGIBAR_BENCH=ON -DNAGIBAR_TESTS=OFF >/dev/null
cmake --build build-profile -j"${NAGIBAR_JOBS:-6}" --target nagibar_bench >/dev/null

out=build-profile/callgrind.${problem//[\/.]/_}${nacin:+.$nacin}.out
# Only the timed steps count, not the input, the maturing or the copies.
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*koraci()*' \
  build-profile/bench/nagibar_bench --koraci "$problem" $nacin 2>/dev/null

echo "== costliest functions, own instructions"
# head ends the pipe early; that is no failure.
(callgrind_annotate --auto=no "$out" | grep -E '^ *[0-9,]+ \(' | head -25 | cut -c1-160) || true
echo "== fparser's share of the steps' instructions"
callgrind_annotate --auto=no --inclusive=yes "$out" | awk '
  /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
  /FunctionParserBase<double>::(Parse|Eval)\(/ && !/=>/ && !seen[$0]++ {
    gsub(",", "", $1); fparser += $1; print }
  END { if (total > 0) printf "fparser: %.1f%% of %.0f instructions, %.0f per step\n",
          100 * fparser / total, total, total / steps }' steps=10000
