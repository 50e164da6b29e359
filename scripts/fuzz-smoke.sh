#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz (installing clang
# when it is missing), runs each over the committed corpus, then each for 30
# more seconds. Fails on any crash, hang, leak or runaway memory.
#
# Usage: scripts/fuzz-smoke.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-30}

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
flags=(-timeout=5 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1)

status=0
for target in ulaz izraz; do
  program=$root/build-fuzz/fuzz/fuzz_$target
  corpus=$root/fuzz/corpus/$target
  # The tokens of f(x) help both targets: f is the end of "ulaz".
  dict=$root/fuzz/izraz.dict
  mkdir -p "$work/$target" "$work/artifacts-$target"
  # The corpus once, each input as it stands.
  if ! (cd "$work" && "$program" "${flags[@]}" -runs=0 -artifact_prefix="$work/artifacts-$target/" \
    "$corpus" >"$work/$target-corpus.log" 2>&1); then
    echo "fuzz_$target: a corpus input fails" >&2
    tail -n 60 "$work/$target-corpus.log" >&2
    status=1
    continue
  fi
  # Then new inputs, into a scratch corpus so that the committed one stays small.
  if ! (cd "$work" && "$program" "${flags[@]}" -dict="$dict" -max_total_time="$seconds" \
    -artifact_prefix="$work/artifacts-$target/" "$work/$target" "$corpus" >"$work/$target.log" 2>&1); then
    echo "fuzz_$target: a fault within ${seconds}s" >&2
    tail -n 80 "$work/$target.log" >&2
    for a in "$work/artifacts-$target"/*; do
      [ -e "$a" ] && { echo "input ($a):" >&2; od -c "$a" | head -20 >&2; }
    done
    status=1
    continue
  fi
  echo "fuzz_$target: $(grep -E '^stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}') inputs in ${seconds}s, no fault"
done
exit "$status"
