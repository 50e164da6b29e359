#!/usr/bin/env bash
# Runs nagibar in an 80x25 tmux window on a derivative that + - * / sin cos
# cannot fit exactly, so the search goes on until interrupted. Checks the
# title and the progress rows while it searches, presses Ctrl+C, and checks
# the result rows (the formula, its simplified form, the exact derivative
# with the largest deviation), the exit status and that the formula on the
# screen is the last improvement written to ZaGnuplot. Then runs x^2 with + *
# to its end and checks the rows "Sazeto: 2*x" and "Tocna derivacija: 2*x
# (jednako)".
#
# Usage: terminal_test.sh <path-to-nagibar> <examples-dir>
set -euo pipefail

program=$(realpath "$1")
dir=$(mktemp -d)
work="$dir/work"
sock="nagibar-e2e-terminal-$$"
screen=""

cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$screen" ]; then
    echo "--- last screen ---" >&2
    printf '%s\n' "$screen" >&2
  fi
  exit 1
}

# Our own server must not be taken for a nested session.
unset TMUX

mkdir "$work"
echo "+ - * / sin cos" >"$work/operatori"
# exp has no exact form in these operators and abs gives the derivative a
# step, so no run ends on an exact fit.
echo "0 3 exp(x)+abs(x-1.5)" >"$work/ulaz"

# No status line (the pane gets all 25 rows), a long history so that a long
# formula scrolling the screen can still be read, and the pane kept after
# the program ends so that it can be captured.
cat >"$dir/tmux.conf" <<'EOF'
set -g status off
set -g history-limit 100000
set -g remain-on-exit on
EOF

# The shell traps SIGINT so that Ctrl+C (sent to the whole foreground group)
# does not end it before it records the program's status; the program itself
# starts with the default disposition, a trap being reset on exec. Once the
# program has ended, the shell sets the pane's title to $KRAJ: tmux reads
# the terminal's output in order, so once it shows that title it has drawn
# everything the program wrote, which the status file alone does not tell.
# Starts the program in session $1, working directory $2.
KRAJ=nagibar-kraj
pokreni() {
  tmux -L "$sock" -f "$dir/tmux.conf" new-session -d -s "$1" -x 80 -y 25 -c "$2" -- \
    sh -c 'trap : INT; "$0" -j 1; s=$?; printf "\033]2;%s\007" "$1"; echo $s >status.tmp; mv status.tmp status
      exec sleep 3600' "$program" "$KRAJ"
  local size
  size=$(tmux -L "$sock" display -p -t "$1" '#{pane_width}x#{pane_height}')
  [ "$size" = "80x25" ] || fail "the pane is $size, not 80x25"
}

# Waits up to $3 tenths of a second until the program in session $1,
# working directory $2, has ended and tmux has drawn all it wrote; false
# when that has not happened by then.
cekaj_kraj() {
  local n
  for ((n = 0; n < $3; n++)); do
    [ -e "$2/status" ] && [ "$(tmux -L "$sock" display -p -t "$1" '#{pane_title}')" = "$KRAJ" ] && return 0
    sleep 0.1
  done
  return 1
}

start=$(date +%s%N)
pokreni nagibar "$work"

capture() { screen=$(tmux -L "$sock" capture-pane -p -t nagibar); }
row() { sed -n "${1}p" <<<"$screen"; }

# The value field of a progress row: 15 characters from column 32.
field() { local r; r=$(row "$1"); printf '%s' "${r:31:15}"; }

blanks19=$(printf '%19s' '')
why=""

# True when the screen shows the title and a complete set of progress rows
# with nothing anywhere else; otherwise `why` names the first difference.
search_screen_ok() {
  [ "$(row 1)" = "${blanks19}Nagibar funkcija" ] || { why="row 1 is not the title at column 20"; return 1; }
  [[ "$(row 2)" =~ ^\ {19}Sjeme:\ [0-9]+$ ]] || { why="row 2 is not the seed at column 20"; return 1; }
  [[ "$(row 3)" =~ ^\ {19}[^\ ] ]] || { why="row 3 does not start at column 20"; return 1; }
  [[ "$(row 4)" =~ ^\ {19}[^\ ] ]] || { why="row 4 does not start at column 20"; return 1; }
  local r
  for r in 5 6 7 8 9 16 17 18 19 20 21 22 23 24 25; do
    [ -z "$(row "$r")" ] || { why="row $r is not empty"; return 1; }
  done
  [ "$(row 10)" = "Trazim... (za prijevremeni prekid pritisnite Ctrl+C)" ] ||
    { why="row 10 is not the searching line"; return 1; }
  [[ "$(row 11)" =~ ^Kazna:\ {25}\ *[0-9]+\.[0-9]{5}$ ]] ||
    { why="row 11 is not 'Kazna:' with a number ending at column 46"; return 1; }
  [ "$(row 11 | wc -L)" -eq 46 ] || { why="row 11 does not end at column 46"; return 1; }
  [[ "$(row 12)" =~ ^Prosjecno\ odstupanje:\ {10}\ *[0-9]+\.[0-9]{5}$ ]] && [ "$(row 12 | wc -L)" -eq 46 ] ||
    { why="row 12 is not 'Prosjecno odstupanje:' with a number ending at column 46"; return 1; }
  [[ "$(row 13)" =~ ^Prosjecno\ relativno\ odstupanje:\ *[0-9]+\.[0-9]{5}%$ ]] && [ "$(row 13 | wc -L)" -eq 47 ] ||
    { why="row 13 is not the relative deviation ending at column 46 with a percent sign"; return 1; }
  [[ "$(row 14)" =~ ^Trajanje\ izvodenja:\ {12}\ *([0-9]+)s\ /\ 40$ ]] && [ "$(row 14 | wc -L)" -eq 52 ] ||
    { why="row 14 is not 'Trajanje izvodenja:' with seconds ending at column 46 and '/ 40'"; return 1; }
  [ "${BASH_REMATCH[1]}" -le 40 ] || { why="row 14 shows more than 40 seconds"; return 1; }
  [[ "$(row 15)" =~ ^Pokretanje:\ {20}\ {14}([1-8])\ \ /\ 8$ ]] ||
    { why="row 15 is not 'Pokretanje:' with a run from 1 to 8 at column 46 and '  / 8'"; return 1; }
  # The average deviation is the root of the mean squared one over 100 points.
  awk -v k="$(field 11)" -v p="$(field 12)" 'BEGIN { e = sqrt(k / 100) - p; exit !(e < 1e-4 + 1e-4 * p && -e < 1e-4 + 1e-4 * p) }' ||
    { why="row 12 is not the root of row 11 over 100 points"; return 1; }
  return 0
}

# A draw can be caught half done, so poll until one complete screen is seen.
ok=""
for _ in $(seq 300); do
  capture
  if search_screen_ok; then ok=1; break; fi
  [ ! -e "$work/status" ] || fail "the program ended on its own during the search (status $(cat "$work/status"))"
  sleep 0.1
done
[ -n "$ok" ] || fail "no complete progress screen within 30 s: $why"

# The rows are redrawn while nothing improves, and row 14 counts seconds of
# this run: it reaches 3 s, and never runs ahead of the time since the start.
ok=""
for _ in $(seq 300); do
  capture
  if search_screen_ok; then
    seconds=$(field 14 | tr -d ' s')
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    [ $((seconds * 1000)) -le $((elapsed_ms + 1000)) ] ||
      fail "row 14 shows ${seconds} s after only ${elapsed_ms} ms"
    if [ "$seconds" -ge 3 ]; then
      # Rows 11 and 12 agree also in a redraw caught before its row 13,
      # which the check below needs: the screen counts only when a second
      # capture shows it unchanged.
      prvi=$screen
      capture
      if [ "$screen" = "$prvi" ]; then ok=1; break; fi
    fi
  fi
  [ ! -e "$work/status" ] || fail "the program ended on its own during the search (status $(cat "$work/status"))"
  sleep 0.1
done
[ -n "$ok" ] || fail "row 14 did not reach 3 s within 30 s: ${why:-the seconds stay below 3}"
progress="$screen"

[ ! -e "$work/status" ] || fail "the search ended before Ctrl+C (status $(cat "$work/status"))"
tmux -L "$sock" send-keys -t nagibar C-c

# The search stops within 10 s: the result's sentence is drawn. Tuning and
# simplifying a long result may take seconds more on a slow build.
gotovo() { tmux -L "$sock" capture-pane -p -S - -t nagibar | grep -qxF "Gotovo! Najbolja nadena funkcija:"; }
for _ in $(seq 100); do
  [ -e "$work/status" ] || gotovo && break
  sleep 0.1
done
[ -e "$work/status" ] || gotovo || { capture; fail "the search did not stop within 10 s of Ctrl+C"; }
cekaj_kraj nagibar "$work" 4000 || { capture; fail "the program did not end within 400 s of its result"; }
capture
status=$(cat "$work/status")
[ "$status" = 1 ] || fail "exit status after Ctrl+C is $status, not 1"

# The relative deviation of the last progress screen is the average deviation
# over the range of the sample just written.
screen="$progress"
awk -v p="$(field 12)" -v r="$(field 13)" '
  NR == 1 { lo = hi = $2 } { if ($2 < lo) lo = $2; if ($2 > hi) hi = $2 }
  END { e = p / (hi - lo) * 100 - r; exit !(e < 1e-4 + 1e-3 * r && -e < 1e-4 + 1e-3 * r) }' "$work/uzorak" ||
  fail "row 13 is not row 12 over the range of uzorak, in per cent"

# The rows of the result in session $1. A long formula may have scrolled the
# screen: rows are counted from the title line in the whole history. Sets
# `formula` (from row 18 on), `sazeto` (from the row that starts with
# "Sazeto: "), `dotjerano` (from the row that starts with "Dotjerano: ",
# empty when there is none) and `derivacija` (from the row that starts with
# "Tocna derivacija: "), each text joined over the rows it wraps to.
procitaj_rezultat() {
  local lines top i s=-1 t=-1 d=-1 kraj
  mapfile -t lines < <(tmux -L "$sock" capture-pane -p -t "$1" -S -)
  screen=$(printf '%s\n' "${lines[@]}")
  top=-1
  for i in "${!lines[@]}"; do
    if [ "${lines[$i]}" = "${blanks19}Nagibar funkcija" ]; then top=$i; break; fi
  done
  [ "$top" -ge 0 ] || fail "the title is gone from the screen at the end"
  [ "${lines[$((top + 16))]}" = "Gotovo! Najbolja nadena funkcija:" ] ||
    fail "row 17 is not 'Gotovo! Najbolja nadena funkcija:'"
  kraj=${#lines[@]}
  for ((i = top + 17; i < kraj; i++)); do
    [[ "$s" -lt 0 && "${lines[$i]}" == "Sazeto: "* ]] && s=$i
    [[ "$t" -lt 0 && "${lines[$i]}" == "Dotjerano: "* ]] && t=$i
    [[ "$d" -lt 0 && "${lines[$i]}" == "Tocna derivacija: "* ]] && d=$i
    [ -z "${lines[$i]}" ] && { kraj=$i; break; }
    # The front's rows follow the result's.
    [ "${lines[$i]}" = "Fronta (najmanja Kazna za broj cvorova):" ] && { kraj=$i; break; }
  done
  [ "$s" -gt "$((top + 17))" ] && [ "$d" -gt "$s" ] ||
    fail "no row 'Sazeto: ' followed by a row 'Tocna derivacija: ' below the formula"
  # A text wraps only at a full row, and capture-pane drops the trailing
  # spaces of a row: every row of a text but its last is padded back to 80.
  spoji() {
    local t="" j r
    for ((j = $1; j < $2 - 1; j++)); do printf -v r '%-80s' "${lines[$j]}"; t+=$r; done
    printf '%s' "$t${lines[$2 - 1]}"
  }
  formula=$(spoji "$((top + 17))" "$s")
  dotjerano=""
  if [ "$t" -gt "$s" ] && [ "$t" -lt "$d" ]; then
    sazeto=$(spoji "$s" "$t")
    dotjerano=$(spoji "$t" "$d")
  else
    sazeto=$(spoji "$s" "$d")
  fi
  derivacija=$(spoji "$d" "$kraj")
}

procitaj_rezultat nagibar
[[ "$formula" =~ ^[^\ ]+$ ]] || fail "row 18 holds no formula: '$formula'"
[[ "$sazeto" =~ ^Sazeto:\ [^\ ]+$ ]] || fail "the row after the formula is not 'Sazeto: ' and a formula: '$sazeto'"
[ -z "$dotjerano" ] || [[ "$dotjerano" =~ ^Dotjerano:\ [^\ ]+\ \(Kazna:\ [0-9.e+-]+,\ Srednje:\ [0-9.e+-]+\)$ ]] ||
  fail "the row after 'Sazeto' is not 'Dotjerano: ', a formula and its figures: '$dotjerano'"
# d/dx of exp(x)+abs(x-1.5); no result of these operators equals it.
[[ "$derivacija" =~ ^Tocna\ derivacija:\ \(-1\.5\+x\)/abs\(-1\.5\+x\)\+exp\(x\)\ \(najvece\ odstupanje:\ ([0-9.e+-]+|inf)\)$ ]] ||
  fail "the row after 'Sazeto' is not the exact derivative with its deviation: '$derivacija'"

[ -f "$work/ZaGnuplot" ] || fail "ZaGnuplot was not written"
last_plot=$(grep '^plot "uzorak", ' "$work/ZaGnuplot" | tail -n 1 || true)
if [ -z "$last_plot" ]; then
  # Allowed when no improvement had been kept yet; the screen then shows a
  # fresh random individual that is not in the file.
  [ ! -s "$work/ZaGnuplot" ] || fail "ZaGnuplot holds no plot line but is not empty"
  echo "note: no improvement was kept before Ctrl+C, the formula was not compared"
else
  expected=$(sed 's/^plot "uzorak", //; s/\*\*/^/g' <<<"$last_plot")
  [ "$formula" = "$expected" ] ||
    fail "the formula on the screen is not the last one in ZaGnuplot: screen '$formula', file '$expected'"
fi

# x^2 with + and *: the search usually ends on (x)+(x) in its first run. A
# result that only comes close (a constant such as 1.999999) is shown as
# such, with its deviation; the run is then repeated.
for pokusaj in 1 2 3; do
  w="$dir/kvadrat$pokusaj"
  mkdir "$w"
  echo "+ *" >"$w/operatori"
  echo "0 1 x^2" >"$w/ulaz"
  pokreni "kvadrat$pokusaj" "$w"
  cekaj_kraj "kvadrat$pokusaj" "$w" 600 || fail "x^2 with + * did not end within 60 s"
  [ "$(cat "$w/status")" = 0 ] || fail "x^2 with + * ended with status $(cat "$w/status"), not 0"
  procitaj_rezultat "kvadrat$pokusaj"
  # The derivative is compared with the tuned formula when there is one.
  if [ -n "$dotjerano" ]; then
    najbolje=${dotjerano#Dotjerano: }
    najbolje=${najbolje% (Kazna: *}
  else
    najbolje=${sazeto#Sazeto: }
  fi
  if [ "$najbolje" = "2*x" ]; then
    [ "$derivacija" = "Tocna derivacija: 2*x (jednako)" ] ||
      fail "the result 2*x is the derivative, but its row says '$derivacija'"
    break
  fi
  [[ "$derivacija" =~ ^Tocna\ derivacija:\ 2\*x\ \(najvece\ odstupanje:\ ([0-9.e+-]+|inf)\)$ ]] ||
    fail "'$najbolje' is not 2*x, but the derivative row says '$derivacija'"
  echo "note: x^2 gave '$formula', simplified '$sazeto'; trying again"
  [ "$pokusaj" -lt 3 ] || fail "three runs of x^2 with + * did not give 2*x"
  # The generator is seeded with the time in seconds.
  sleep 1
done

echo "ok: progress rows, Ctrl+C, rows 17 to 20, status 1; x^2 gives Sazeto: 2*x (jednako)"
