#!/usr/bin/env bash
# Runs nagibar on input files that never end, never open, or hold far too
# much: a link to /dev/zero, a pipe that nobody writes, a pipe that stops
# sending, a 200 MB file, and too little memory. Each must end promptly with
# status 1, write nothing, and, where it reads something, say why.
#
# Usage: hostile_input_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"

# A sanitizer's runtime reserves far more address space than any limit here.
# ldd's output is read whole: grep -q would end the pipe early, and ldd's
# SIGPIPE would then fail the pipeline.
sanitized=0
case "$(ldd "$program" 2>/dev/null)" in *libasan* | *libtsan*) sanitized=1 ;; esac

# Waits up to 10 s for the program to end; sets `status` and `ms`, the time
# from `t0` to the end.
izmjeri_kraj() {
  cekaj_kraj 10 || fail "$1: still running after 10 s"
  ms=$((($(date +%s%N) - t0) / 1000000))
}

# Waits (up to 10 s) until the program has shown its title, so that its
# handler is installed, and is asleep in the kernel: waiting in the open or
# the read of its input.
cekaj_cekanje() {
  local n
  for ((n = 0; n < 1000; n++)); do
    if grep -q "Nagibar funkcija" "$1.out" 2>/dev/null &&
      [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = S ]; then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "$1: ended before it waited for its input"
    sleep 0.01
  done
  fail "$1: did not come to wait for its input within 10 s"
}

# The program in $1 ended with status 1, wrote nothing into its directory and
# nothing to stderr, and its output ends with the text $2.
provjeri_kraj() {
  local w=$1 poruka=$2 raw
  [ "$status" -eq 1 ] || fail "$w: status $status, not 1"
  [ ! -e "$w/ZaGnuplot" ] && [ ! -e "$w/uzorak" ] || fail "$w: result files written: $(ls "$w")"
  [ ! -s "$w.err" ] || fail "$w: stderr is not empty: $(head -c 500 "$w.err")"
  ! grep -q -e "Trazim" -e "Gotovo" "$w.out" || fail "$w: the program searched"
  raw=$(cat "$w.out"; echo x)
  raw=${raw%x}
  [[ "$raw" == *"$poruka" ]] || fail "$w: the output does not end with '$poruka': $(printf '%q' "$raw" | tail -c 300)"
}

ulaz_prevelik=$'Datoteka ulaz je prevelika!\nDopusteno je manje od 1048576 bajtova.\n'
operatori_prevelik=$'Datoteka operatori je prevelika!\nDopusteno je manje od 65536 bajtova.\n'

# 1. Files that never end: each is read up to its limit, then refused.
n=0
for slucaj in "ulaz|" "operatori|" "ulaz|2097152"; do
  IFS='|' read -r ime limit <<<"$slucaj"
  poruka=$ulaz_prevelik
  [ "$ime" = operatori ] && poruka=$operatori_prevelik
  if [ -n "$limit" ] && [ "$sanitized" -eq 1 ]; then
    echo "skipped under the sanitizers: $ime from /dev/zero with an address-space limit"
    continue
  fi
  n=$((n + 1))
  w="$dir/nula$n"
  mkdir "$w"
  echo "+ *" >"$w/operatori"
  echo "0 1 x^2" >"$w/ulaz"
  ln -sf /dev/zero "$w/$ime"
  pokreni "$w" "$limit"
  izmjeri_kraj "$ime from /dev/zero"
  provjeri_kraj "$w" "$poruka"
  echo "ok: $ime from /dev/zero${limit:+ (address space $limit KB)}: status 1 after $ms ms"
done

# 2. A 200 MB function text (sparse, so that it costs no disk).
w="$dir/velika"
mkdir "$w"
echo "+ *" >"$w/operatori"
printf '0 1 x' >"$w/ulaz"
truncate -s 200M "$w/ulaz"
pokreni "$w"
izmjeri_kraj "a 200 MB ulaz"
provjeri_kraj "$w" "$ulaz_prevelik"
echo "ok: a 200 MB ulaz: status 1 after $ms ms"

# 3. Pipes: nobody opens the other end (the program waits in its open), or
# the other end is open and has sent only part of the input (it waits in its
# read). SIGINT ends it at once.
for nacin in open read; do
  w="$dir/cijev-$nacin"
  mkdir "$w"
  echo "+ *" >"$w/operatori"
  mkfifo "$w/ulaz"
  if [ "$nacin" = read ]; then
    # Read and write, so that opening it does not wait for a reader.
    exec 3<>"$w/ulaz"
    printf '0 1 ' >&3
  fi
  pokreni "$w"
  cekaj_cekanje "$w"
  t0=$(date +%s%N)
  kill -INT "$pid"
  izmjeri_kraj "SIGINT while waiting in the $nacin of a pipe"
  [ "$nacin" = read ] && exec 3>&-
  # Nothing after the title's last line.
  provjeri_kraj "$w" $'genetskim programiranjem nad stablima izraza\n'
  echo "ok: SIGINT while waiting in the $nacin of a pipe: status 1 after $ms ms"
done

# 4. Too little memory for a large function: a message, not an abort. The
# limit is what the program holds while it waits for "ulaz", and 8 MB more;
# parsing a function of half a megabyte needs several times that.
if [ "$sanitized" -eq 1 ]; then
  echo "skipped under the sanitizers: too little memory"
else
  w="$dir/memorija"
  mkdir "$w"
  echo "+ *" >"$w/operatori"
  mkfifo "$w/ulaz"
  pokreni "$w"
  cekaj_cekanje "$w"
  osnova=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
  kill -INT "$pid"
  izmjeri_kraj "measuring the address space"
  rm "$w/ulaz" "$w.out"
  # A balanced sum of 2^17 x's, and a term that fails at once should it parse.
  awk 'BEGIN { s = "x"; for (i = 0; i < 17; i++) s = "(" s "+" s ")"; printf "0 1 %s+sqrt(-1-x)\n", s }' >"$w/ulaz"
  pokreni "$w" $((osnova + 8192))
  izmjeri_kraj "too little memory"
  provjeri_kraj "$w" $'Nema dovoljno memorije za citanje ulaza!\n'
  echo "ok: too little memory (address space $((osnova + 8192)) KB): status 1 after $ms ms"
fi
