#!/usr/bin/env bash
# Builds an optimised tree with the benchmarks and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVOX_TESTS=OFF -DLUMIVOX_BENCH=ON
cmake --build build-bench -j2
export QT_QPA_PLATFORM=offscreen
for b in build-bench/bin/*_bench; do
  echo "== $b"
  "$b" "$@"
done
