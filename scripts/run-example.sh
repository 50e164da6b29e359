#!/usr/bin/env bash
# Installs what the program needs when missing, builds the program alone
# (no tests, benchmarks or fuzz targets) into build-program and runs it on an
# example working directory (default: examples/kvadrat).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh program
cmake -S . -B build-program -DCMAKE_BUILD_TYPE=Release -DNAGIBAR_TESTS=OFF -DNAGIBAR_BENCH=OFF -DNAGIBAR_FUZZ=OFF >/dev/null
cmake --build build-program -j"$(nproc)" --target nagibar
primjer="${1:-examples/kvadrat}"
cd "$primjer"
exec "$root/build-program/nagibar"
