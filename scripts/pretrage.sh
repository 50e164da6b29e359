#!/usr/bin/env bash
# Figures of several searches at once, measured on the whole program.
#
#   scripts/pretrage.sh kvaliteta [-j "1 8"] [-s "1 2 3 4 5 6"] [problem dir ...]
#     Runs every problem (default: bench/problemi/* and bench/usporedba/*)
#     with each -j and each seed, at the full default time, and prints per
#     problem and -j the median, the least and the largest final fitness (the
#     last entry of ZaGnuplot) and the median seconds. Runs go side by side
#     as long as their searches fit in the cores (NAGIBAR_JEZGRE, default all
#     but one), at a lower priority.
#   scripts/pretrage.sh prekid [-j 8] [-t 20] [problem dir]
#     Starts one run (default bench/problemi/eksp_sinus), samples the memory
#     of the program and its searches (the sum of their proportional set
#     sizes, so that pages shared since the fork count once) until SIGINT
#     after -t seconds, and prints the peak, the time from SIGINT to the end
#     of the last search and to the end of the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
nacin=${1:-}
shift || true
jovi="1 8"
sjemena="1 2 3 4 5 6"
sekundi=20
while getopts "j:s:t:" o; do
  case $o in
    j) jovi=$OPTARG ;;
    s) sjemena=$OPTARG ;;
    t) sekundi=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

scripts/setup.sh program
cmake -S . -B build-program -DCMAKE_BUILD_TYPE=Release -DNAGIBAR_TESTS=OFF -DNAGIBAR_BENCH=OFF -DNAGIBAR_FUZZ=OFF >/dev/null
cmake --build build-program -j"$(nproc)" --target nagibar >/dev/null
program=$root/build-program/nagibar
rad=$(mktemp -d)
trap 'rm -rf "$rad"' EXIT

# One run: problem $1, -j $2, seed $3; appends "problem j fitness seconds".
jedan() {
  local p=$1 j=$2 s=$3 w t0 t1 d
  w=$rad/$(basename "$p").j$j.s$s
  mkdir -p "$w"
  cp "$p/operatori" "$p/ulaz" "$w/"
  t0=$(date +%s.%N)
  (cd "$w" && nice -n 5 "$program" -j "$j" --sjeme "$s" </dev/null >izlaz 2>&1) || true
  t1=$(date +%s.%N)
  d=$(grep -o 'dobrota = [0-9.]*' "$w/ZaGnuplot" | tail -n 1 | cut -d' ' -f3)
  echo "$(basename "$p") $j ${d:-nan} $(echo "$t1 - $t0" | bc)" >>"$rad/rezultati"
}

case $nacin in
  kvaliteta)
    [ $# -gt 0 ] || set -- bench/problemi/* bench/usporedba/*
    jezgre=${NAGIBAR_JEZGRE:-$(($(nproc) - 1))}
    export -f jedan
    export program rad
    for j in $jovi; do
      usporedo=$((jezgre / j))
      [ "$usporedo" -ge 1 ] || usporedo=1
      for p in "$@"; do for s in $sjemena; do echo "$p $j $s"; done; done |
        xargs -P "$usporedo" -n 3 bash -c 'jedan "$0" "$1" "$2"'
    done
    echo "== runs: problem -j fitness seconds"
    sort -k1,1 -k2,2n "$rad/rezultati"
    echo "== problem -j median least largest median_seconds runs"
    # The median of the numbers on standard input.
    medijan() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
    awk '{ print $1, $2 }' "$rad/rezultati" | sort -u -k1,1 -k2,2n | while read -r p j; do
      grep "^$p $j " "$rad/rezultati" >"$rad/skupina"
      printf '%s %s %.6f %.6f %.6f %.0f %d\n' "$p" "$j" \
        "$(awk '{ print $3 }' "$rad/skupina" | medijan)" \
        "$(awk '{ print $3 }' "$rad/skupina" | sort -g | head -n 1)" \
        "$(awk '{ print $3 }' "$rad/skupina" | sort -g | tail -n 1)" \
        "$(awk '{ print $4 }' "$rad/skupina" | medijan)" "$(wc -l <"$rad/skupina")"
    done
    ;;
  prekid)
    p=${1:-bench/problemi/eksp_sinus}
    w=$rad/prekid
    mkdir -p "$w"
    cp "$p/operatori" "$p/ulaz" "$w/"
    (cd "$w" && exec env --default-signal=INT "$program" -j "$jovi" </dev/null >izlaz 2>&1) &
    pid=$!
    # The sum of the proportional set sizes of the program and its children, in kB.
    pss() {
      local s=0 q v
      for q in "$pid" $(pgrep -P "$pid" || true); do
        v=$(awk '/^Pss:/ { print $2 }' "/proc/$q/smaps_rollup" 2>/dev/null || echo 0)
        s=$((s + ${v:-0}))
      done
      echo "$s"
    }
    vrh=0
    kraj=$(($(date +%s) + sekundi))
    while [ "$(date +%s)" -lt "$kraj" ]; do
      m=$(pss)
      [ "$m" -gt "$vrh" ] && vrh=$m
      sleep 0.2
    done
    # Running, not yet a zombie (kill -0 would count a zombie as alive).
    zivi() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || echo Z)" != Z ]; }
    mapfile -t djeca < <(pgrep -P "$pid" || true)
    if ! zivi "$pid" || [ ${#djeca[@]} -eq 0 ]; then
      echo "the run ended before the SIGINT: give a shorter -t" >&2
      exit 1
    fi
    t0=$(date +%s%N)
    kill -INT "$pid"
    zadnje=""
    while zivi "$pid"; do
      if [ -z "$zadnje" ]; then
        ziva=0
        for q in "${djeca[@]}"; do zivi "$q" && ziva=1; done
        [ "$ziva" -eq 0 ] && zadnje=$(date +%s%N)
      fi
      sleep 0.001
    done
    t2=$(date +%s%N)
    [ -n "$zadnje" ] || zadnje=$t2
    wait "$pid" || true
    echo "searches: ${#djeca[@]} (-j $jovi), peak memory of the program and its searches: $((vrh / 1024)) MB ($((vrh / 1024 / (${#djeca[@]} > 0 ? ${#djeca[@]} : 1))) MB a search)"
    echo "SIGINT to the end of the last search: $(((zadnje - t0) / 1000000)) ms; to the end of the program: $(((t2 - t0) / 1000000)) ms"
    ;;
  *)
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
