#!/usr/bin/env bash
# Runs nagibar in working directories whose files get in its way: result
# files that cannot be written (their names taken by directories: root
# writes anywhere) after a normal end and after an interrupt, and input files
# that are directories, empty, missing or unreadable. Checks the one-line
# message, the exit status, and which files are left.
#
# Usage: file_system_test.sh <path-to-nagibar> <examples-dir>
set -uo pipefail

program=$(realpath "$1")
primjeri=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
case_name=""

fail() {
  echo "FAIL ($case_name): $*" >&2
  [ -f "$work/screen" ] && { echo "--- screen ---" >&2; cat -v "$work/screen" >&2; echo >&2; }
  [ -d "$work" ] && ls -la "$work" >&2
  exit 1
}

new_work() {
  case_name=$1
  work="$dir/$1"
  mkdir "$work"
}

# Runs the program in $work to its end (bounded) and sets `status`. With
# `interrupt`, sends SIGINT once the search shows.
run() {
  env --default-signal=INT -C "$work" "$program" -j 1 >"$work/screen" 2>"$work/stderr" &
  local pid=$! waited=0
  if [ "${1:-}" = interrupt ]; then
    until grep -q "Trazim" "$work/screen"; do
      kill -0 "$pid" 2>/dev/null || break
      [ "$waited" -ge 6000 ] && { kill -KILL "$pid"; fail "no search after 60s"; }
      sleep 0.01
      waited=$((waited + 1))
    done
    kill -INT "$pid" 2>/dev/null
  fi
  waited=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$waited" -ge 6000 ] && { kill -KILL "$pid"; wait "$pid"; fail "still running after 600s"; }
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
  status=$?
  [ -s "$work/stderr" ] && fail "stderr: $(cat "$work/stderr")"
}

# The screen's lines after the escape sequences, one per line.
lines() { sed 's/\x1b\[[0-9;]*[A-Za-z]/\n/g' "$work/screen" | grep -v '^$'; }

expect_status() { [ "$status" -eq "$1" ] || fail "status $status, not $1"; }

# `text` stands as a line of its own on the screen exactly once.
expect_line_once() {
  local n
  n=$(lines | grep -cxF -- "$1")
  [ "$n" -eq 1 ] || fail "'$1' shown $n times"
}
# grep reads every line: with -q it stops at the first match, and sed, whose
# pipe is then closed, fails the pipeline (pipefail) when the screen is long.
expect_no_line() { lines | grep -F -- "$1" >/dev/null && fail "'$1' shown"; return 0; }

expect_sample() {
  [ -f "$work/uzorak" ] || fail "no uzorak"
  [ "$(wc -l <"$work/uzorak")" -eq 100 ] || fail "uzorak not whole"
}
expect_script() {
  [ -f "$work/ZaGnuplot" ] || fail "no ZaGnuplot"
  [ "$(($(wc -l <"$work/ZaGnuplot") % 3))" -eq 0 ] || fail "ZaGnuplot not whole"
}

kvadrat() { cp "$primjeri/kvadrat/operatori" "$primjeri/kvadrat/ulaz" "$work/"; }
# No exact fit in these operators: the search goes on until interrupted.
exp_abs() {
  echo "+ - * / sin cos" >"$work/operatori"
  echo "0 3 exp(x)+abs(x-1.5)" >"$work/ulaz"
}

# --- Result files ---------------------------------------------------------

# The temporary name is a directory: the file cannot even be opened. An old
# ZaGnuplot stays as it was, the other file is written.
new_work script_not_opened
kvadrat
mkdir "$work/ZaGnuplot.novi"
echo "old" >"$work/ZaGnuplot"
run
expect_status 0
expect_line_once "Datoteku ZaGnuplot nije moguce zapisati!"
expect_no_line "Datoteku uzorak"
[ "$(cat "$work/ZaGnuplot")" = old ] || fail "the old ZaGnuplot changed"
expect_sample
[ -e "$work/uzorak.novi" ] && fail "uzorak.novi left behind"

# The final name is a directory with something in it: the rename fails and
# the written temporary file is removed.
new_work sample_not_renamed
kvadrat
mkdir -p "$work/uzorak/x"
run
expect_status 0
expect_line_once "Datoteku uzorak nije moguce zapisati!"
expect_no_line "Datoteku ZaGnuplot"
[ -e "$work/uzorak.novi" ] && fail "uzorak.novi left behind"
expect_script
[ -d "$work/uzorak/x" ] || fail "the directory uzorak changed"

# Neither can be written, after an interrupt: both messages, status 1.
new_work neither_after_interrupt
exp_abs
mkdir -p "$work/ZaGnuplot.novi" "$work/uzorak/x"
run interrupt
expect_status 1
expect_line_once "Datoteku ZaGnuplot nije moguce zapisati!"
expect_line_once "Datoteku uzorak nije moguce zapisati!"
lines | grep -xF "Gotovo! Najbolja nadena funkcija:" >/dev/null || fail "no result on the screen"
[ -e "$work/uzorak.novi" ] && fail "uzorak.novi left behind"

# --- Input files ----------------------------------------------------------

# Each case: how to prepare the directory, then the one sentence expected.
input_case() {
  new_work "$1"
  eval "$2"
  run
  expect_status 1
  # The sentence stands on the line after the title's four and ends the output.
  [ "$(grep -oF -- "$3" "$work/screen" | wc -l)" -eq 1 ] || fail "'$3' not shown once"
  [ "$(tail -c $((${#3} + 1)) "$work/screen")" = "$3" ] || fail "the screen does not end with '$3'"
  [ "$(lines | wc -l)" -eq 5 ] || fail "more than the title and one sentence"
  expect_no_line "Trazim"
  for f in ZaGnuplot uzorak ZaGnuplot.novi uzorak.novi; do
    [ -e "$work/$f" ] && fail "$f written"
  done
  return 0
}

input_case operatori_directory 'mkdir "$work/operatori"; echo "0 1 x" >"$work/ulaz"' \
  "Datoteka operatori ne navodi nijedan operator!"
input_case ulaz_directory 'echo "+" >"$work/operatori"; mkdir "$work/ulaz"' \
  "Datoteka ulaz nije potpuna!"
input_case operatori_empty ': >"$work/operatori"; echo "0 1 x" >"$work/ulaz"' \
  "Datoteka operatori ne navodi nijedan operator!"
input_case ulaz_empty 'echo "+" >"$work/operatori"; : >"$work/ulaz"' \
  "Datoteka ulaz nije potpuna!"
input_case operatori_missing 'echo "0 1 x" >"$work/ulaz"' \
  "Ne postoji datoteka operatori!"
input_case ulaz_dangling_link 'echo "+" >"$work/operatori"; ln -s nowhere "$work/ulaz"' \
  "Ne postoji datoteka ulaz!"
if [ "$(id -u)" -ne 0 ]; then
  # Root reads anything: only an ordinary user can check this.
  input_case ulaz_unreadable 'echo "+" >"$work/operatori"; echo "0 1 x" >"$work/ulaz"; chmod 000 "$work/ulaz"' \
    "Ne postoji datoteka ulaz!"
fi

echo "file system: all cases passed"
