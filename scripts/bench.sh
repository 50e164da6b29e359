#!/usr/bin/env bash
# Installs what is missing, builds the benchmark (Release) into build-bench and
# runs it. Arguments go to the benchmark, e.g. --benchmark_filter=polinom, or
# --bez_pamcenja (last) to skip the eight-run searches measured for memory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNAGIBAR_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target nagibar_bench
build-bench/bench/nagibar_bench "$@"
