#!/usr/bin/env bash
# The real-window check: the built lumivox under Xvfb, with its app home in a temporary folder
# and its first panel on a loopback lumivox-sim; a screenshot must show the window, the window
# must have talked to the simulated controller, and it must still be running.
# Usage: window_check.sh BIN_DIR TOOL OUT_DIR
set -euo pipefail
bin="$1"
tool="$2"
out="$3"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, numbered by the server.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=":$(head -n 1 "$work/display")"
[ "$display" != ":" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

"$bin/lumivox-sim" --port 0 --no-udp --log "$work/frames.hex" >"$work/sim.out" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^TCP 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.out" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "lumivox-sim did not start"; cat "$work/sim.out"; exit 1; }

home="$work/home"
mkdir -p "$home"
QT_QPA_PLATFORM=offscreen "$tool" program "$home/show.zyr" "$port"
printf '[APP]\nLastFile=%s\n' "$home/show.zyr" >"$home/Tiv305.ini"
before=$(wc -l <"$work/frames.hex")

export DISPLAY="$display" QT_QPA_PLATFORM=xcb LUMIVOX_HOME="$home"
"$bin/lumivox" >"$work/lumivox.log" 2>&1 &
app=$!
pids+=("$app")

ok=""
for _ in $(seq 1 60); do
  sleep 0.5
  kill -0 "$app" 2>/dev/null || { echo "lumivox ended early"; cat "$work/lumivox.log"; exit 1; }
  # The start-up step has run once the controller was asked for its version and settings.
  [ "$(wc -l <"$work/frames.hex")" -gt "$before" ] || continue
  if "$tool" grab "$out/window.png"; then ok=1; break; fi
done
[ -n "$ok" ] || { echo "no window on the screen (see $out/window.png)"; cat "$work/lumivox.log"; exit 1; }
sleep 0.5
"$tool" grab "$out/window.png"
kill -0 "$app" 2>/dev/null || { echo "lumivox ended"; cat "$work/lumivox.log"; exit 1; }
echo "window shown, screenshot in $out/window.png"
