#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on an example
# working directory (default: examples/kvadrat).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target nagibar
primjer="${1:-examples/kvadrat}"
cd "$primjer"
exec ../../build/nagibar
