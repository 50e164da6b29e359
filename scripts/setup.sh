#!/usr/bin/env bash
# Installs, from Debian's packages and only when missing, what the build
# needs. With "program": only what building the program and looking at its
# result take; with "package": that and what building its Debian package
# takes; otherwise all of it and everything the tests, the benchmarks, the
# fuzzing and the memcheck use. Quick when all is present.
#
# Usage: scripts/setup.sh [program | package]
set -euo pipefail

# The program: the compiler and CMake, fparser, GiNaC and GSL (found through
# pkg-config), gnuplot with its cairo terminals for scripts/plot.sh.
paketi=(g++ cmake make pkg-config libfparser-dev libginac-dev libgsl-dev gnuplot-nox)
if [ "${1:-}" != program ]; then
  # The Debian package: CPack picks its binaries with file, and
  # dpkg-shlibdeps (dpkg-dev) names the packages of the libraries they link.
  paketi+=(dpkg-dev file)
fi
if [ "${1:-}" != program ] && [ "${1:-}" != package ]; then
  # Unit tests, end-to-end tests (tmux for the terminal, pdfinfo for the
  # plots), the installed manual pages (groff and man), the package's check
  # (lintian), benchmarks, memcheck, and clang with its libFuzzer runtime.
  paketi+=(libgtest-dev libgmock-dev libbenchmark-dev tmux poppler-utils groff-base man-db lintian valgrind clang
    libclang-rt-14-dev)
fi

nedostaju=()
for p in "${paketi[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    nedostaju+=("$p")
  fi
done

if [ ${#nedostaju[@]} -gt 0 ]; then
  echo "Installing: ${nedostaju[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # Through env: sudo would drop a variable set in front of it.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${nedostaju[@]}" >/dev/null
fi
