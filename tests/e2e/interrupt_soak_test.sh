#!/usr/bin/env bash
# Starts nagibar many times and sends SIGINT at random moments: at once after
# the start, while the input is being read (held open on a named pipe), while
# the first population is built, during the search, around the end of a
# search that ends by itself, and during the final output (held open on a
# named pipe), there twice. Every run must end with the status its moment
# allows and leave either no result file at all (interrupt before the input
# was read) or both files whole: "ZaGnuplot" with entries 1/k to k/k whose
# last one is the formula on the screen, "uzorak" with every point.
#
# Usage: interrupt_soak_test.sh <path-to-nagibar> <examples-dir> [runs]
# The number of runs is the third argument, else SOAK_RUNS, else 10.
set -uo pipefail

program=$(realpath "$1")
primjeri=$(realpath "$2")
runs=${3:-${SOAK_RUNS:-10}}
dir=$(mktemp -d)
# Only the script itself cleans up: a child killed by SIGINT before its exec
# would otherwise run this trap too.
trap 'if [ "$BASHPID" = "$$" ]; then rm -rf "$dir"; fi' EXIT

fail() {
  echo "FAIL (run $run, $scenario): $*" >&2
  if [ -n "${work:-}" ] && [ -d "$work" ]; then
    echo "--- screen ---" >&2
    cat -v "$work/screen" >&2 || true
    echo >&2
    ls -la "$work" >&2
  fi
  exit 1
}

# Seconds as a decimal fraction from a random number of milliseconds.
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# Waits until `pid` ends, killing it after `limit` seconds (a hang).
wait_end() {
  local pid=$1 limit=$2 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((limit * 20)) ]; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      fail "still running after ${limit}s"
    fi
    sleep 0.05
    waited=$((waited + 1))
  done
  wait "$pid"
  status=$?
}

# Waits (bounded) until the screen holds `text`; false if it never does.
wait_screen() {
  local text=$1 limit=$2 waited=0
  until grep -qF -- "$text" "$work/screen" 2>/dev/null; do
    [ "$waited" -ge $((limit * 100)) ] && return 1
    kill -0 "$pid" 2>/dev/null || { grep -qF -- "$text" "$work/screen"; return; }
    sleep 0.01
    waited=$((waited + 1))
  done
}

# A background job of a script ignores SIGINT; the program gets the default
# disposition back, as it has when started from a terminal.
start() {
  env --default-signal=INT -C "$work" "$program" -j 1 >"$work/screen" 2>"$work/stderr" &
  pid=$!
}

# The formula in the output (plain lines, it being a file): the line after
# the result's sentence.
screen_formula() {
  awk 'p { printf "%s", $0; exit } $0 == "Gotovo! Najbolja nadena funkcija:" { p = 1 }' "$work/screen"
}

# Checks a "ZaGnuplot" text: whole entries numbered 1/k to k/k, fitness never
# rising. Prints k and the last formula in gnuplot form.
check_gnuplot() {
  awk '
    { line[NR] = $0 }
    END {
      if (NR % 3 != 0) { print "bad: " NR " lines, not whole entries"; exit }
      k = NR / 3
      prev = ""
      for (i = 1; i <= k; i++) {
        p = line[3 * i - 2]; q = line[3 * i - 1]; e = line[3 * i]
        if (substr(p, 1, 15) != "plot \"uzorak\", " || length(p) == 15) { print "bad plot line " i ": " p; exit }
        if (q !~ /^pause -1 " medurezultat [0-9]+\/[0-9]+ dobrota = [0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9] " $/) { print "bad pause line " i ": " q; exit }
        split(q, w, /[ \/]/)
        if (w[5] != i || w[6] != k) { print "entry " i " is numbered " w[5] "/" w[6] " of " k; exit }
        d = w[9] + 0
        if (prev != "" && d > prev) { print "fitness rises at entry " i; exit }
        prev = d
        if (e != "") { print "entry " i " does not end with an empty line"; exit }
      }
      last = k > 0 ? substr(line[NR - 2], 16) : ""
      print k " " last
    }' "$1"
}

# The sample of the example, as the first run that wrote it gave it.
declare -A reference

# Checks the files after a run that read its input; `zg` is the ZaGnuplot text.
check_files() {
  local zg=$1 name=$2
  [ -f "$work/uzorak" ] || fail "no uzorak"
  [ "$(wc -l <"$work/uzorak")" -eq 100 ] || fail "uzorak has $(wc -l <"$work/uzorak") lines, not 100"
  grep -qvE '^-?[0-9]+\.[0-9]{6} -?[0-9]+\.[0-9]{6}$' "$work/uzorak" && fail "a malformed line in uzorak"
  if [ -z "${reference[$name]:-}" ]; then
    cp "$work/uzorak" "$dir/uzorak.$name"
    reference[$name]=$dir/uzorak.$name
  fi
  cmp -s "$work/uzorak" "${reference[$name]}" || fail "uzorak differs from an earlier run"
  local result k formula shown
  [ -e "$zg" ] || fail "no ZaGnuplot"
  result=$(check_gnuplot "$zg")
  case $result in bad* | entry* | fitness*) fail "ZaGnuplot: $result" ;; esac
  k=${result%% *}
  formula=${result#* }
  grep -qxF "Gotovo! Najbolja nadena funkcija:" "$work/screen" || fail "no result sentence"
  shown=$(screen_formula)
  [ -n "$shown" ] || fail "no formula after the result sentence"
  if [ "$k" -gt 0 ]; then
    [ "${shown//^/**}" = "$formula" ] || fail "the screen shows '$shown', the last entry is '$formula'"
  fi
  entries=$k
}

check_clean() {
  ls "$work" | grep -q '\.novi$' && fail "a .novi file was left behind"
  [ -s "$work/stderr" ] && fail "stderr: $(cat "$work/stderr")"
  grep -q "nije moguce zapisati" "$work/screen" && fail "a result file was not written"
  return 0
}

scenarios=(start input population search end output interrupted_output)
declare -A count
for ((run = 0; run <= runs; run++)); do
  if [ "$run" -eq 0 ]; then
    scenario=calibration
  else
    scenario=${scenarios[$(((run - 1) % ${#scenarios[@]}))]}
  fi
  work="$dir/run$run"
  mkdir "$work"
  zg="$work/ZaGnuplot"
  name=kvadrat
  # The example ends by itself within seconds; the other input has no exact
  # fit in its operators, so its search goes on until interrupted (at least
  # eight runs of 9.6 s), and a status 0 there would be a lost interrupt.
  if [ "$scenario" = end ] || [ "$scenario" = output ] || [ "$scenario" = calibration ]; then
    cp "$primjeri/kvadrat/operatori" "$primjeri/kvadrat/ulaz" "$work/"
  else
    name=exp_abs
    echo "+ - * / sin cos" >"$work/operatori"
    echo "0 3 exp(x)+abs(x-1.5)" >"$work/ulaz"
  fi

  outcome=""
  # Set where the input was read for certain before the interrupt (the search
  # showed on the screen): then both files must be written.
  must_write=0
  case $scenario in
    start)
      # As soon as the process is the program (before that the signal would
      # reach env or the shell). Possibly before the program's own code
      # runs: then SIGINT's default action ends it (130), and nothing is
      # written either way.
      start
      for ((i = 0; i < 10000; i++)); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] && break
        kill -0 "$pid" 2>/dev/null || break
      done
      kill -INT "$pid" 2>/dev/null
      wait_end "$pid" 60
      ;;
    input)
      # "operatori" is a named pipe that nobody writes: the program waits in
      # its open, and SIGINT ends it there.
      rm "$work/operatori"
      mkfifo "$work/operatori"
      start
      wait_screen "Nagibar funkcija" 30 || fail "no title"
      sleep "$(ms $((RANDOM % 200)))"
      kill -INT "$pid"
      wait_end "$pid" 60
      [ "$status" -eq 1 ] || fail "status $status, not 1"
      ;;
    population)
      start
      wait_screen "Nagibar funkcija" 30 || fail "no title"
      sleep "$(ms $((RANDOM % 100)))"
      kill -INT "$pid" 2>/dev/null
      wait_end "$pid" 60
      ;;
    search)
      start
      wait_screen "Trazim" 60 || fail "no search"
      must_write=1
      sleep "$(ms $((RANDOM % 3000)))"
      kill -INT "$pid"
      wait_end "$pid" 60
      [ "$status" -eq 1 ] || fail "status $status, not 1"
      ;;
    calibration)
      # Uninterrupted: how long the example takes to end by itself.
      t0=$(date +%s%N)
      start
      wait_end "$pid" 300
      must_write=1
      end_ms=$((($(date +%s%N) - t0) / 1000000))
      [ "$status" -eq 0 ] || fail "status $status, not 0"
      outcome="no interrupt, ${end_ms} ms"
      ;;
    end)
      # Around the moment the search ends by itself: a normal end (0) or an
      # interrupted one (1) are both right.
      start
      sleep "$(ms $((end_ms * 7 / 10 + RANDOM % (end_ms / 2 + 1))))"
      grep -q "Trazim" "$work/screen" && must_write=1
      kill -INT "$pid" 2>/dev/null
      wait_end "$pid" 300
      ;;
    output | interrupted_output)
      # "ZaGnuplot.novi" is a named pipe: the final output waits in its first
      # file while SIGINT comes twice. In interrupted_output a first SIGINT
      # during the search leads to the output.
      mkfifo "$work/ZaGnuplot.novi"
      must_write=1
      start
      if [ "$scenario" = interrupted_output ]; then
        wait_screen "Trazim" 30 || fail "no search"
        kill -INT "$pid"
      fi
      wait_screen "Gotovo!" 300 || fail "no final output"
      kill -INT "$pid"
      sleep 0.05
      kill -INT "$pid"
      timeout 30 cat "$work/ZaGnuplot.novi" >"$dir/captured" || fail "the program did not write ZaGnuplot"
      wait_end "$pid" 60
      zg="$dir/captured"
      if [ "$scenario" = interrupted_output ]; then
        [ "$status" -eq 1 ] || fail "status $status after an interrupted search, not 1"
      else
        [ "$status" -eq 0 ] || fail "status $status after a search that ended by itself, not 0"
      fi
      [ -p "$work/ZaGnuplot" ] || fail "ZaGnuplot.novi was not renamed"
      ;;
  esac

  case $status in
    0 | 1) ;;
    130) [ "$scenario" = start ] || fail "killed by SIGINT" ;;
    *) fail "status $status" ;;
  esac
  if [ "$status" -eq 130 ] || { [ "$status" -eq 1 ] && [ ! -e "$work/uzorak" ]; }; then
    [ "$must_write" -eq 1 ] && fail "status $status and no uzorak after the input was read"
    [ -e "$work/ZaGnuplot" ] || [ -e "$work/uzorak" ] && fail "a result file after an interrupt before the input"
    ls "$work" | grep -q '\.novi$' && fail "a .novi file after an interrupt before the input"
    grep -qs "Gotovo" "$work/screen" && fail "a result on the screen after an interrupt before the input"
    [ "$status" -eq 130 ] && outcome=${outcome:-"killed before the handler"} || outcome=${outcome:-"status 1, nothing written"}
  else
    [ "$scenario" = input ] && fail "files written after an interrupt before the input was read"
    check_clean
    check_files "$zg" "$name"
    if [ "$status" -eq 0 ]; then
      [ "$name" = kvadrat ] || fail "status 0 for an interrupted search"
      outcome=${outcome:-"status 0, search ended by itself"}
    else
      [ "$entries" -eq 0 ] && outcome=${outcome:-"status 1, no improvement yet"} || outcome=${outcome:-"status 1, improvements written"}
    fi
  fi
  key="$scenario: $outcome"
  count[$key]=$((${count[$key]:-0} + 1))
  rm -rf "$work"
done

echo "interrupt soak: $runs runs after one uninterrupted"
for key in "${!count[@]}"; do printf '  %3d  %s\n' "${count[$key]}" "$key"; done | sort -k2
exit 0
