# Shared pieces of the real-window checks (sourced): a display of its own, a loopback
# lumivox-sim, and xdotool helpers. The sourcing script sets `work` (a temporary folder) and
# keeps the started processes in `pids`, which its EXIT trap ends.

# Starts Xvfb on a display numbered by the server; sets and exports DISPLAY.
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  DISPLAY=":$(head -n 1 "$work/display")"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY
}

# Starts lumivox-sim on a free loopback port; sets `port`.
start_sim() {
  "$bin/lumivox-sim" --port 0 --no-udp --log "$work/frames.hex" >"$work/sim.out" 2>&1 &
  pids+=($!)
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^TCP 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.out" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "lumivox-sim did not start"; cat "$work/sim.out"; exit 1; }
}

# The main window of the lumivox process PID.
window_id() {
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --pid "$1" --name 'Lumivox  V' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# Waits until the window's title matches a pattern.
wait_title() {
  for _ in $(seq 1 100); do
    xdotool getwindowname "$1" 2>/dev/null | grep -q -- "$2" && return 0
    sleep 0.1
  done
  echo "title never matched '$2': $(xdotool getwindowname "$1" 2>/dev/null)"
  return 1
}

# The number of windows of PID on the screen.
shown_windows() { xdotool search --onlyvisible --pid "$1" --name '.' 2>/dev/null | wc -l; }

# Waits until a window other than the main one (a box, a dialog) is shown.
wait_box() {
  for _ in $(seq 1 100); do
    [ "$(shown_windows "$1")" -gt 1 ] && return 0
    sleep 0.1
  done
  echo "no box appeared"
  return 1
}

# Waits until only the main window is shown.
wait_no_box() {
  for _ in $(seq 1 100); do
    [ "$(shown_windows "$1")" -le 1 ] && return 0
    sleep 0.1
  done
  echo "a box stayed open"
  return 1
}

keys() { xdotool key --delay 80 "$@"; sleep 0.4; }
type_text() { xdotool type --delay 20 "$1"; sleep 0.3; }
