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
(cd build-asan && ctest --output-on-failure --timeout 300 -j2 "$@")
# The threads that send to many signs at once, under ThreadSanitizer: the link tests (with the
# fleet sender's), label tsan. Only their target is built there, so the extra build stays small.
# LUMIVOX_TSAN_TESTS=0 skips it; LUMIVOX_TSAN_TESTS=all adds the agent's tests (label tsan-agent),
# whose children QProcess starts in a way this build cannot follow yet.
if [ "${LUMIVOX_TSAN_TESTS:-1}" != 0 ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIVOX_TSAN=ON \
        -DLUMIVOX_TESTS=ON -DLUMIVOX_WERROR=ON
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 die_after_fork=0"
  if [ "${LUMIVOX_TSAN_TESTS:-1}" = all ]; then
    cmake --build build-tsan -j2 --target link_tests agent_tests lumivox-cli lumivox-sim lumivox-agent
    (cd build-tsan && ctest --output-on-failure --timeout 300 -j2 -L 'tsan|tsan-agent')
  else
    cmake --build build-tsan -j2 --target link_tests
    (cd build-tsan && ctest --output-on-failure --timeout 300 -j2 -L '^tsan$')
  fi
fi
