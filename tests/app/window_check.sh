#!/usr/bin/env bash
# The real-window check: the built lumivox under Xvfb, with its app home in a temporary folder
# and its first panel on a loopback lumivox-sim; a screenshot must show the window, the window
# must have talked to the simulated controller, and it must still be running.
# Then, driven with xdotool: File > Open on a text file changes nothing and sends nothing; an
# edit is copied into the recovery folder; the window is killed with SIGKILL; the next start
# offers the copy before it connects, restores it, and closing saves exactly the edited pages.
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
printf '[APP]\nLastFile=%s\nRecoverySeconds=1\n' "$home/show.zyr" >"$home/Tiv305.ini"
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

# --- The operator's work is never lost. ---
frames() { wc -l <"$work/frames.hex"; }
lastfile() { sed -n 's/^LastFile=//p' "$home/Tiv305.ini"; }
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
# Waits until a window other than the main one (a box, a dialog) is shown.
wait_box() {
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --pid "$1" --name '.' 2>/dev/null | wc -l)" -gt 1 ] && return 0
    sleep 0.1
  done
  echo "no box appeared"
  return 1
}
keys() { xdotool key --delay 80 "$@"; sleep 0.4; }
type_text() { xdotool type --delay 20 "$1"; sleep 0.3; }

win=$(window_id "$app")
[ -n "$win" ] || { echo "no main window found"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_title "$win" ' - show.zyr$'
"$tool" grab "$out/title.png" >/dev/null || true

# File > Open on a text file: refused by name, nothing changes, nothing is sent.
printf 'shopping list\n' >"$work/notes.txt"
sent=$(frames)
keys ctrl+o
wait_box "$app"
sleep 0.5
type_text "$work/notes.txt"
keys Return
wait_box "$app"
sleep 0.5
"$tool" grab "$out/not-a-program.png" >/dev/null || true
keys Return
sleep 0.5
[ "$(frames)" -eq "$sent" ] || { echo "File > Open on a text file sent frames"; exit 1; }
[ "$(lastfile)" = "$home/show.zyr" ] || { echo "LastFile changed: $(lastfile)"; exit 1; }
wait_title "$win" ' - show.zyr$'

# An edit: the Edit menu's first or second entry (a text or rich-text page) on the selected
# first panel; whether the menu opens with its first entry active or none, Down lands on one.
xdotool windowfocus --sync "$win" 2>/dev/null || true
keys alt+e
keys Down
keys Return
wait_title "$win" ' - show.zyr\*$'
"$tool" grab "$out/title-modified.png" >/dev/null || true
# New on the changed document asks first; Cancel (Escape) keeps it.
keys ctrl+n
wait_box "$app"
sleep 0.5
"$tool" grab "$out/save-changes.png" >/dev/null || true
keys Escape
wait_title "$win" ' - show.zyr\*$'

copy=""
for _ in $(seq 1 50); do
  copy=$(ls "$home"/recovery/show-*.zyr 2>/dev/null | head -n 1 || true)
  [ -n "$copy" ] && break
  sleep 0.2
done
[ -n "$copy" ] || { echo "no recovery copy was written"; exit 1; }
sleep 1.5  # one more round, so the copy is complete and settled
"$tool" pages "$copy" >"$work/edited.txt"
"$tool" pages "$home/show.zyr" >"$work/before.txt"
cmp -s "$work/edited.txt" "$work/before.txt" && { echo "the edit is not in the copy"; exit 1; }

# The crash.
kill -KILL "$app"
wait "$app" 2>/dev/null || true
"$tool" pages "$home/show.zyr" >"$work/after-kill.txt"
cmp -s "$work/before.txt" "$work/after-kill.txt" || { echo "the program file changed"; exit 1; }

sent=$(frames)
"$bin/lumivox" >"$work/lumivox2.log" 2>&1 &
app=$!
pids+=("$app")
wait_box "$app"
sleep 1
"$tool" grab "$out/restore.png" >/dev/null || true
# The question comes before anything connects.
[ "$(frames)" -eq "$sent" ] || { echo "the window connected before the recovery question"; exit 1; }
keys Return  # Restore, the default
win=$(window_id "$app")
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_title "$win" ' - show.zyr\*$'
for _ in $(seq 1 60); do [ "$(frames)" -gt "$sent" ] && break; sleep 0.2; done
sleep 1
"$tool" grab "$out/restored.png" >/dev/null || true
# File > Exit (the last entry): closing saves the restored work to the program file.
xdotool windowfocus --sync "$win" 2>/dev/null || true
keys alt+f
keys Up
keys Return
for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "lumivox did not close"; exit 1; }
"$tool" pages "$home/show.zyr" >"$work/restored.txt"
diff "$work/edited.txt" "$work/restored.txt" || { echo "restored pages differ"; exit 1; }
[ -z "$(ls "$home"/recovery/*.zyr 2>/dev/null)" ] || { echo "the recovery copy stayed"; exit 1; }
echo "recovery after SIGKILL restored the edited pages; screenshots in $out"
