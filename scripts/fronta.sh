#!/usr/bin/env bash
# Figures of the front and of the end, measured on the whole program.
#
#   scripts/fronta.sh redovi [-j N] [-s "1 2 3 4 5 6"] [-p PARALLEL] [-o DIR] [problem dir ...]
#     Runs every problem (default: bench/problemi/* and bench/usporedba/*)
#     with -j N (default 1) and each seed at the full default time, PARALLEL
#     runs at a time (default 6, at a lower priority), and prints per problem
#     over the seeds: the median length of the recommended row's formula, of
#     Sazeto's text and of the exact derivative's, in how many runs a row of
#     the front is equal to the exact derivative (the field "jednako" of
#     Fronta) and in how many the recommended row is, whether the median
#     run's is (by fitness, the lower middle one), and the median fitness of
#     the best formula (the last entry of ZaGnuplot) and the median seconds
#     to the program's end. With -o the runs' directories are kept in DIR,
#     and their lines in DIR/rezultati as each run ends.
#   scripts/fronta.sh sazetak DIR
#     The same figures from DIR/rezultati: of runs kept so far, or cut short.
#   scripts/fronta.sh kraj [-j N] [-t SECONDS] [-d MS] [-s SEED] [problem dir ...]
#     Runs each problem with -j N (default 8) and the seed (default 1), sends
#     SIGINT after the seconds (default 20) and, with -d, a second one MS
#     milliseconds after the first; prints per problem the milliseconds from
#     the first SIGINT to the program's end, to the result's sentence (the
#     searches ended), to its last row and to the front's heading (the
#     front's work done), and the node count of the front's largest row. A
#     run that ends before the SIGINT is reported as such.
set -euo pipefail
cd "$(dirname "$0")/.."
nacin=${1:-}
shift || true
jovi=""
sjemena=""
usporedo=6
sekundi=20
drugi=""
cuvaj=""
while getopts "j:s:p:t:d:o:" o; do
  case $o in
    j) jovi=$OPTARG ;;
    s) sjemena=$OPTARG ;;
    p) usporedo=$OPTARG ;;
    t) sekundi=$OPTARG ;;
    d) drugi=$OPTARG ;;
    o) cuvaj=$(realpath "$OPTARG") ;;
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

# The median of the numbers on standard input; nan for none.
medijan() { sort -g | awk '{ v[NR] = $1 } END { print NR ? (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) : "nan" }'; }

# One run of `redovi`: problem $1, seed $2; appends "problem recommended_len
# sazeto_len equal fitness recommended_equal derivative_len".
jedan() {
  local p=$1 s=$2 w preporucena sazeto jednako dobrota preporucena_jednaka derivacija t0 sekundi red
  w=$rad/$(basename "$p").s$s
  mkdir -p "$w"
  cp "$p/operatori" "$p/ulaz" "$w/"
  t0=$(date +%s.%N)
  (cd "$w" && nice -n 5 "$program" -j "$jovi" --sjeme "$s" </dev/null >izlaz 2>&1) || true
  sekundi=$(echo "$(date +%s.%N) - $t0" | bc)
  # Fronta: nodes, Kazna, Srednje, formula, then the fields jednako and preporucena.
  preporucena=$(awk -F'\t' '$NF == "preporucena" { print length($4) }' "$w/Fronta")
  preporucena_jednaka=$(awk -F'\t' '$NF == "preporucena" && $5 == "jednako" { n++ } END { print n + 0 }' "$w/Fronta")
  jednako=$(awk -F'\t' '$5 == "jednako" { n++ } END { print n + 0 }' "$w/Fronta")
  sazeto=$(sed -n 's/^Sazeto: //p' "$w/izlaz" | awk '{ print length($0) }')
  derivacija=$(sed -n 's/^Tocna derivacija: \([^ ]*\).*/\1/p' "$w/izlaz" | awk '{ print length($0) }')
  dobrota=$(grep -o 'dobrota = [0-9.]*' "$w/ZaGnuplot" | tail -n 1 | cut -d' ' -f3)
  red="$(basename "$p") ${preporucena:-nan} ${sazeto:-nan} $jednako ${dobrota:-nan} $preporucena_jednaka ${derivacija:-nan} $sekundi"
  echo "$red" >>"$rad/rezultati"
  [ -z "$cuvaj" ] || { cp -r "$w" "$cuvaj/"; echo "$red" >>"$cuvaj/rezultati"; }
}

# The figures per problem of a file of lines as jedan appends them.
sazetak() {
  echo "problem runs median_recommended_len median_sazeto_len derivative_len runs_with_jednako runs_recommended_jednako median_run_jednako median_fitness median_seconds"
  for ime in $(cut -d' ' -f1 "$1" | sort -u); do
    grep "^$ime " "$1" | sort -k5,5g >"$rad/jedan"
    n=$(wc -l <"$rad/jedan")
    echo "$ime $n $(cut -d' ' -f2 "$rad/jedan" | medijan) $(cut -d' ' -f3 "$rad/jedan" | medijan)" \
      "$(cut -d' ' -f7 "$rad/jedan" | medijan)" \
      "$(awk '$4 > 0' "$rad/jedan" | wc -l)" "$(awk '$6 > 0' "$rad/jedan" | wc -l)" \
      "$(awk -v m=$(((n + 1) / 2)) 'NR == m { print ($4 > 0) ? "yes" : "no" }' "$rad/jedan")" \
      "$(cut -d' ' -f5 "$rad/jedan" | medijan)" "$(cut -d' ' -f8 "$rad/jedan" | medijan)"
  done
}

case $nacin in
  redovi)
    jovi=${jovi:-1}
    [ -z "$cuvaj" ] || mkdir -p "$cuvaj"
    export -f jedan
    export program rad jovi cuvaj
    # Seed after seed, so that runs cut short leave every problem some seeds.
    for s in ${sjemena:-1 2 3 4 5 6}; do for p in "$@"; do echo "$p $s"; done; done |
      xargs -P "$usporedo" -n 2 bash -c 'jedan "$0" "$1"'
    sazetak "$rad/rezultati"
    ;;
  sazetak)
    sazetak "$1/rezultati"
    ;;
  kraj)
    echo "problem exit_ms result_ms result_rows_ms front_ms largest_row"
    for p in "$@"; do
      w=$rad/$(basename "$p")
      mkdir -p "$w"
      cp "$p/operatori" "$p/ulaz" "$w/"
      # Each line of the output with the time it came, in nanoseconds.
      (cd "$w" && exec env --default-signal=INT "$program" -j "${jovi:-8}" --sjeme "${sjemena:-1}" </dev/null 2>&1) \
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
      sleep 0.2 # the reader's last lines
      awk -v t0="$t0" -v t1="$t1" -v ime="$(basename "$p")" '
        function ms(t) { return t ? int((t - t0) / 1e6) : "-" }
        $1 > t0 && $2 == "Gotovo!" && !g { g = $1 }
        $1 > t0 && !f && ($2 == "Sazeto:" || $2 == "Dotjerano:" || $2 == "Tocna") { r = $1 }
        $1 > t0 && $2 == "Fronta" && !f { f = $1 }
        $2 == "Cvorova:" { n = $3 }
        END { printf "%s %d %s %s %s %s\n", ime, (t1 - t0) / 1e6, ms(g), ms(r), ms(f), n ? n : "-" }' "$w/izlaz"
    done
    ;;
  *)
    sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
