#!/usr/bin/env bash
# The main job on a machine without a display: start the simulated controller on a free loopback port,
# build a small program with lumivox-cli, send it, show what the controller received, stop.
set -euo pipefail
bin="${1:-build/bin}"
work=$(mktemp -d)
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/lumivox-sim" --port 0 --no-udp --log "$work/received.hex" >"$work/sim.out" 2>&1 &
sim_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^TCP 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.out" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then echo "lumivox-sim did not start:"; cat "$work/sim.out"; exit 1; fi
echo "lumivox-sim listening on 127.0.0.1:$port (pid $sim_pid)"

cli="$bin/lumivox-cli"
prog="$work/demo.zyr"
"$cli" new "$prog" --width 128 --height 32 --colour RG
"$cli" add-text "$prog" $'Welcome to Lumivox\nLED signs made easy'
"$cli" add-text "$prog" "Open 9:00 - 18:00"
"$cli" info "$prog"
echo
# Tell the controller the panel's size and colours first, as an installer does once per sign.
"$cli" params "$prog" --write --tcp "127.0.0.1:$port"
"$cli" send "$prog" --tcp "127.0.0.1:$port" --time 2026-01-01T12:00:00
"$cli" version --tcp "127.0.0.1:$port"
echo
echo "Frames the simulated controller received (command code, length, first bytes):"
while read -r line; do
  echo "  cmd 0x${line:26:2}  $(( ${#line} / 2 )) bytes  ${line:0:64}..."
done <"$work/received.hex"
