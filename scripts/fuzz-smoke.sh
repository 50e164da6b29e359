#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz (installing clang
# when it is missing) and runs each over the committed corpus, then explores
# from it. Fails on any crash, hang, leak or runaway memory.
#
# Usage: scripts/fuzz-smoke.sh [SECONDS]
#   Without SECONDS (CI): a fixed exploration, the same seed and number of
#   runs for each target, so that it gives the same inputs, and so the same
#   verdict, on every run of the same commit.
#   With SECONDS: SECONDS per target of random exploration, a fresh seed each
#   time, for hunting faults; once one is fixed, add its input to
#   fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-}
if [ -n "$seconds" ] && ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds per target]" >&2
  exit 2
fi

# The fixed exploration: about 30 s per target on a desktop machine.
seed=1
declare -A runs=([ulaz]=30000 [izraz]=1200000)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# clang with its libFuzzer and sanitizer runtimes (Debian's libclang-rt-dev).
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! command -v clang++ >/dev/null ||
  ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  as_root apt-get update >/dev/null
  as_root apt-get install -y clang libclang-rt-dev >/dev/null
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DNAGIBAR_FUZZ=ON -DNAGIBAR_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_ulaz fuzz_izraz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One process (no -jobs, no -fork), no reloading of the corpus by the clock.
flags=(-timeout=5 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 -reload=0)

# libFuzzer is given names relative to the work directory only, the same
# wherever the clone sits: it keeps the names it is given (the program's,
# the inputs', the dictionary's) on the heap, and the length of a path
# moves what is allocated after it. The search's cache of values places
# node kinds by their addresses, so another layout takes other branches
# there, reaches other coverage and explores other inputs.
cp "$root/fuzz/izraz.dict" "$work/izraz.dict"
status=0
for target in ulaz izraz; do
  program=fuzz_$target
  ln -s "$root/build-fuzz/fuzz/fuzz_$target" "$work/$program"
  cp -R "$root/fuzz/corpus/$target" "$work/corpus-$target"
  # The tokens of f(x) help both targets: f is the end of "ulaz".
  dict=izraz.dict
  artifacts=artifacts-$target/
  mkdir -p "$work/$target" "$work/$artifacts"
  # The committed inputs in the order of their names: libFuzzer takes a
  # directory in the order the file system lists it.
  # An empty input it runs first anyway, and skips in a list.
  mapfile -t inputs < <(cd "$work" && find "corpus-$target" -type f ! -empty | LC_ALL=C sort)
  list=$target.seeds
  # Comma-separated, with no line end: libFuzzer would take it as part of
  # the last name.
  (IFS=,; printf '%s' "${inputs[*]}") >"$work/$list"
  # The corpus once, each input as it stands.
  if ! (cd "$work" && "./$program" "${flags[@]}" -seed="$seed" -runs=0 -seed_inputs=@"$list" \
    -artifact_prefix="$artifacts" >"$work/$target-corpus.log" 2>&1); then
    echo "fuzz_$target: a corpus input fails" >&2
    tail -n 60 "$work/$target-corpus.log" >&2
    status=1
    continue
  fi
  # A name it cannot read it skips without a word.
  if ! grep -q "seed corpus: files: ${#inputs[@]} " "$work/$target-corpus.log"; then
    echo "fuzz_$target: not all ${#inputs[@]} corpus inputs were read" >&2
    grep "seed corpus" "$work/$target-corpus.log" >&2 || true
    status=1
    continue
  fi
  # Then new inputs, into a scratch corpus so that the committed one stays
  # small. Comparisons are not mined for values in the fixed exploration:
  # some are of addresses, which differ from run to run.
  if [ -n "$seconds" ]; then
    explore=(-max_total_time="$seconds")
    what="in ${seconds}s"
  else
    explore=(-seed="$seed" -runs="${runs[$target]}" -use_cmp=0)
    what="from seed $seed"
  fi
  if ! (cd "$work" && "./$program" "${flags[@]}" "${explore[@]}" -dict="$dict" \
    -seed_inputs=@"$list" -artifact_prefix="$artifacts" "$target" >"$work/$target.log" 2>&1); then
    echo "fuzz_$target: a fault $what" >&2
    tail -n 80 "$work/$target.log" >&2
    for a in "$work/$artifacts"*; do
      [ -e "$a" ] && { echo "input ($a):" >&2; od -c "$a" | head -20 >&2; }
    done
    status=1
    continue
  fi
  n=$(awk '/^stat::number_of_executed_units/ {print $2}' "$work/$target.log")
  coverage=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$target.log" | grep -oE 'cov: [0-9]+ ft: [0-9]+')
  echo "fuzz_$target: $n inputs $what, $coverage, no fault"
done
exit "$status"
