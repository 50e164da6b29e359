#!/usr/bin/env bash
# Builds a Debug program without sanitizers into build-memcheck and runs it
# under valgrind's memcheck twice: a search ended by SIGINT after a few
# seconds, and examples/kvadrat to its normal end. Fails on any invalid read,
# write or free, any use of an uninitialised value, and on memory definitely
# lost.
#
# Usage: scripts/memcheck.sh [seconds of search before the interrupt, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-20}

if ! command -v valgrind >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y valgrind >/dev/null; else sudo apt-get install -y valgrind >/dev/null; fi
fi

cmake -S . -B build-memcheck -DCMAKE_BUILD_TYPE=Debug -DNAGIBAR_SANITIZE=OFF -DNAGIBAR_TESTS=OFF >/dev/null
cmake --build build-memcheck -j"$(nproc)" --target nagibar >/dev/null

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0

# Runs the program in $work under memcheck; with `interrupt`, sends SIGINT
# once the search has shown for $seconds. Checks the log and the status.
check() {
  local name=$1 expected=$2 mode=${3:-} pid rc=0 i
  # The program gets the default SIGINT disposition back (a background job
  # of a script ignores it); valgrind passes the signal on to it.
  env --default-signal=INT -C "$work" valgrind --tool=memcheck --error-exitcode=9 \
    --leak-check=full --errors-for-leak-kinds=definite --track-origins=yes \
    --suppressions="$root/scripts/memcheck.supp" \
    --log-file="$work/valgrind.log" "$root/build-memcheck/nagibar" -j 1 >"$work/screen" 2>&1 &
  pid=$!
  if [ "$mode" = interrupt ]; then
    # Valgrind slows the start-up a lot: wait (bounded) for the search to show.
    for ((i = 0; i < 1200; i++)); do
      grep -q "Trazim" "$work/screen" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
    grep -q "Trazim" "$work/screen" || echo "memcheck ($name): the search did not show" >&2
    sleep "$seconds"
    kill -INT "$pid" 2>/dev/null || true
  fi
  for ((i = 0; i < 2400; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "memcheck ($name): the program did not end within 10 minutes" >&2
    status=1
  fi
  wait "$pid" || rc=$?

  echo "== $name"
  sed -n '/HEAP SUMMARY/,$p' "$work/valgrind.log"
  if [ "$rc" -eq 9 ] || grep -qE "Invalid (read|write|free)|uninitialised|definitely lost: [1-9]" "$work/valgrind.log"; then
    echo "memcheck ($name): faults found:" >&2
    cat "$work/valgrind.log" >&2
    status=1
  elif [ "$rc" -ne "$expected" ]; then
    echo "memcheck ($name): exit status $rc, not $expected" >&2
    status=1
  fi
  [ "$(wc -l <"$work/uzorak" 2>/dev/null || echo 0)" -eq 100 ] || {
    echo "memcheck ($name): uzorak not written whole" >&2
    status=1
  }
  local kept=$(($(wc -l <"$work/ZaGnuplot" 2>/dev/null || echo 0) / 3))
  echo "memcheck ($name): exit status $rc, $kept improvements kept; $(grep "ERROR SUMMARY" "$work/valgrind.log" | tail -1 | sed 's/^==[0-9]*== //')"
}

# Every operator and a function without an exact fit among them: the whole
# tree code, the evaluator's calls and their errors are exercised.
work=$dir/interrupted
mkdir "$work"
echo "+ - * / ^ sin cos ln exp" >"$work/operatori"
echo "0.5 3 exp(x)+abs(x-1.5)" >"$work/ulaz"
check "search ended by SIGINT" 1 interrupt

# A normal end: no frame of the search is left on the stack to hide a kept
# improvement that is never released.
work=$dir/kvadrat
mkdir "$work"
cp examples/kvadrat/operatori examples/kvadrat/ulaz "$work/"
check "kvadrat to its normal end" 0

exit "$status"
