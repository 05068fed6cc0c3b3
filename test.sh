#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UBSan, runs every test.
# Extra arguments go to ctest (for example: ./test.sh -LE slow to skip the stress runs).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIVOX_SANITIZE=ON -DLUMIVOX_TESTS=ON
cmake --build build-asan -j2
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
cd build-asan
ctest --output-on-failure --timeout 300 -j2 "$@"
