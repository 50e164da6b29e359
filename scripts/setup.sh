#!/usr/bin/env bash
# Installs, from Debian's packages and only when missing, everything the build,
# the tests, the benchmarks and the examples need. Quick when all is present.
set -euo pipefail

paketi=(g++ cmake make libfparser-dev libgtest-dev libbenchmark-dev gnuplot-nox tmux valgrind clang libclang-rt-14-dev libginac-dev pkg-config)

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
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${nedostaju[@]}" >/dev/null
fi
