#!/usr/bin/env bash
# Runs nagibar on examples/kvadrat (x^2 with + and *, ends within seconds)
# where it writes plain lines: its output into a file, started in the same
# second as a run in an 80x25 tmux window, so that both draw the same
# numbers; into a pipe; in a 60x12 tmux window, too small for the screen,
# which says so first; and with TERM=dumb in an 80x25 window. Each ends with
# status 0 and writes the title, the runs with their improvements and the
# result, with no escape byte or cursor positioning; the file run leaves the
# same ZaGnuplot and uzorak as the terminal run, which draws its screen.
#
# Usage: plain_output_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

source "$(dirname "$0")/zajednicko.sh"
primjeri=$(realpath "$2")
sock="nagibar-e2e-plain-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; cleanup' EXIT
# Our own server must not be taken for a nested session.
unset TMUX

premalen="Prozor terminala je premalen za prikaz (treba barem 63 x 18 znakova): ispis ide redak po redak."

cat >"$dir/tmux.conf" <<'EOF'
set -g status off
set -g history-limit 100000
set -g remain-on-exit on
EOF

# A working directory $1 with the example's input.
pripremi() {
  mkdir "$1"
  cp "$primjeri/kvadrat/operatori" "$primjeri/kvadrat/ulaz" "$1/"
}

# Starts the program in a tmux session $1 of $2 columns and $3 rows, in
# directory $4, with the environment settings that follow (for env). Its
# status goes to the file "status" there. Once the program has ended, the
# shell sets the pane's title to $KRAJ: tmux reads the terminal's output in
# order, so once it shows that title it has drawn everything the program
# wrote, which the status file alone does not tell.
KRAJ=nagibar-kraj
u_prozoru() {
  local ime=$1 sirina=$2 visina=$3 w=$4 size
  shift 4
  tmux -L "$sock" -f "$dir/tmux.conf" new-session -d -s "$ime" -x "$sirina" -y "$visina" -c "$w" -- \
    env "$@" sh -c 'trap : INT; "$0" -j 1; s=$?; printf "\033]2;%s\007" "$1"; echo $s >status.tmp
      mv status.tmp status; exec sleep 3600' "$program" "$KRAJ"
  size=$(tmux -L "$sock" display -p -t "$ime" '#{pane_width}x#{pane_height}')
  [ "$size" = "${sirina}x${visina}" ] || fail "the pane is $size, not ${sirina}x${visina}"
}

# Waits (a whole search at most) for session $1 in directory $2 to end with
# status 0 and for tmux to draw all it wrote.
cekaj_prozor() {
  local n
  for ((n = 0; n < 10 * NAJDULJE_SEKUNDI; n++)); do
    [ -e "$2/status" ] && [ "$(tmux -L "$sock" display -p -t "$1" '#{pane_title}')" = "$KRAJ" ] && break
    sleep 0.1
  done
  [ -e "$2/status" ] || fail "$2: still running after $NAJDULJE_SEKUNDI s"
  [ "$(tmux -L "$sock" display -p -t "$1" '#{pane_title}')" = "$KRAJ" ] ||
    fail "$2: the window did not show the end of the output within $NAJDULJE_SEKUNDI s"
  [ "$(cat "$2/status")" = 0 ] || fail "$2: status $(cat "$2/status"), not 0"
}

# The whole history of session $1, wrapped rows joined, without the empty rows
# below the last line, into file $2.
zapis_prozora() {
  tmux -L "$sock" capture-pane -p -J -S - -t "$1" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$2"
}

# The rows of the result in the plain output $1: the derivative of x^2,
# compared with the tuned formula when there is one.
provjeri_rezultat() {
  procitaj_formulu "$1"
  [ -n "$sazeto" ] || fail "$1: no simplified form of '$formula'"
  provjeri_derivaciju "${dotjerano:-$sazeto}" "$derivacija" "2*x"
}

# 1. Into a file, in the same second as a run on a screen: the same files.
# The generator is seeded with the time in seconds; should the two starts
# straddle a second, the files differ and the pair is run again.
for pokusaj in 1 2 3; do
  zaslon="$dir/zaslon$pokusaj"
  datoteka="$dir/datoteka$pokusaj"
  pripremi "$zaslon"
  pripremi "$datoteka"
  pricekaj_novu_sekundu
  u_prozoru "zaslon$pokusaj" 80 25 "$zaslon"
  pokreni "$datoteka"
  cekaj_kraj "$NAJDULJE_SEKUNDI" || fail "the run into a file did not end within $NAJDULJE_SEKUNDI s"
  [ "$status" -eq 0 ] || fail "the run into a file ended with status $status, not 0"
  [ ! -s "$datoteka.err" ] || fail "stderr is not empty: $(cat "$datoteka.err")"
  cekaj_prozor "zaslon$pokusaj" "$zaslon"
  if cmp -s "$zaslon/ZaGnuplot" "$datoteka/ZaGnuplot" && cmp -s "$zaslon/uzorak" "$datoteka/uzorak"; then
    break
  fi
  echo "note: the files of the two runs differ (started in different seconds?); trying again"
  [ "$pokusaj" -lt 3 ] || fail "three pairs of runs wrote different files into a file and on a screen"
done
provjeri_obicne_redke "$datoteka.out" "" "$datoteka"
provjeri_rezultat "$datoteka.out"
provjeri_zagnuplot "$datoteka"
[ "$k" -eq 0 ] || [ "$formula" = "$zadnja" ] || fail "the formula '$formula' is not the last improvement '$zadnja'"
# The screen run drew its screen: the title at column 20.
zapis_prozora "zaslon$pokusaj" "$dir/zaslon.txt"
[ "$(head -n 1 "$dir/zaslon.txt")" = "$(printf '%19s' '')Nagibar funkcija" ] ||
  fail "the run in an 80x25 window did not draw its title at column 20: $(head -n 1 "$dir/zaslon.txt")"
echo "ok: into a file, plain lines and the same files as on a screen ($k improvements)"

# 2. Into a pipe.
w="$dir/cijev"
pripremi "$w"
status=0
(cd "$w" && exec env --default-signal=INT "$program" -j 1 </dev/null 2>"$w.err" | cat >"$w.out") || status=$?
[ "$status" -eq 0 ] || fail "the run into a pipe ended with status $status, not 0"
provjeri_obicne_redke "$w.out" "" "$w"
provjeri_rezultat "$w.out"
echo "ok: into a pipe, plain lines"

# 3. A window too small, and TERM=dumb in one large enough: the window shows
# the plain lines one below the other (and in the small one the notice first).
for slucaj in "mali|60|12|TERM=xterm|$premalen" "dumb|80|25|TERM=dumb|"; do
  IFS='|' read -r ime sirina visina term prvi <<<"$slucaj"
  w="$dir/$ime"
  pripremi "$w"
  u_prozoru "$ime" "$sirina" "$visina" "$w" "$term"
  cekaj_prozor "$ime" "$w"
  zapis_prozora "$ime" "$w.out"
  provjeri_obicne_redke "$w.out" "$prvi" "$w"
  provjeri_rezultat "$w.out"
  echo "ok: $ime (${sirina}x${visina}, $term): plain lines"
done

echo "ok: plain lines into a file, a pipe, a small window and TERM=dumb"
