#!/usr/bin/env bash
# The time the end takes after Ctrl+C, measured on the whole program.
#
#   scripts/kraj.sh [-j N] [-t SECONDS] [-d MS] [-s SEED] [problem dir ...]
#     Runs each problem (default: bench/problemi/* and bench/usporedba/*)
#     with -j N (default 8) and the seed, sends SIGINT after the seconds
#     (default 20) and, with -d, a second one MS milliseconds after the
#     first; prints per problem the milliseconds from the first SIGINT to
#     the program's end, to the result's sentence (the searches ended), to
#     its last row and to the front's heading (the front's work done), and
#     the node count of the front's largest row. A run that ends before the
#     SIGINT is reported as such.
set -euo pipefail
cd "$(dirname "$0")/.."
jovi=8
sekundi=20
drugi=""
sjeme=1
while getopts "j:t:d:s:" o; do
  case $o in
    j) jovi=$OPTARG ;;
    t) sekundi=$OPTARG ;;
    d) drugi=$OPTARG ;;
    s) sjeme=$OPTARG ;;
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

echo "problem exit_ms result_ms result_rows_ms front_ms largest_row"
for p in "$@"; do
  w=$rad/$(basename "$p")
  mkdir -p "$w"
  cp "$p/operatori" "$p/ulaz" "$w/"
  # Each line of the output with the time it came, in nanoseconds.
  (cd "$w" && exec env --default-signal=INT "$program" -j "$jovi" --sjeme "$sjeme" </dev/null 2>&1) \
    > >(while IFS= read -r l; do printf '%s %s\n' "$(date +%s%N)" "${l:0:60}"; done >"$w/izlaz") &
  pid=$!
  sleep "$sekundi"
  t0=$(date +%s%N)
  if ! kill -INT "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "$(basename "$p") ended before the SIGINT"
    continue
  fi
  if [ -n "$drugi" ]; then
    sleep "$(echo "$drugi / 1000" | bc -l)"
    kill -INT "$pid" 2>/dev/null || true
  fi
  wait "$pid" || true
  t1=$(date +%s%N)
  sleep 0.2  # the reader's last lines
  awk -v t0="$t0" -v t1="$t1" -v ime="$(basename "$p")" '
    function ms(t) { return t ? int((t - t0) / 1e6) : "-" }
    $1 > t0 && $2 == "Gotovo!" && !g { g = $1 }
    $1 > t0 && !f && ($2 == "Sazeto:" || $2 == "Dotjerano:" || $2 == "Tocna") { r = $1 }
    $1 > t0 && $2 == "Fronta" && !f { f = $1 }
    $2 == "Cvorova:" { n = $3 }
    END { printf "%s %d %s %s %s %s\n", ime, (t1 - t0) / 1e6, ms(g), ms(r), ms(f), n ? n : "-" }' "$w/izlaz"
done
