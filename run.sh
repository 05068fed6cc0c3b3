#!/usr/bin/env bash
# Installs what is missing, builds an optimised Lumivox into build/bin and starts it.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVOX_TESTS=OFF
cmake --build build -j2
if [ -x build/bin/lumivox ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/lumivox "$@"
fi
if [ $# -gt 0 ]; then exec build/bin/lumivox-cli "$@"; fi
exec ./scripts/demo.sh build/bin
