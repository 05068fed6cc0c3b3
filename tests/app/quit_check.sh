#!/usr/bin/env bash
# The real window, quitting after the program file was changed on disk: with an unsaved edit in
# the window and a lumivox-cli edit in the file, Ctrl+Q asks; Escape at the question, and
# Escape at the file choice that "Save as..." opens, each keep the window open with its edit,
# the file as lumivox-cli left it and the recovery copy as it was. Saving under another name then
# closes the window and keeps both versions.
# Usage: quit_check.sh BIN_DIR TOOL OUT_DIR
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
# shellcheck source=xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

start_display
start_sim
home="$work/home"
mkdir -p "$home"
prog="$home/show.zyr"
QT_QPA_PLATFORM=offscreen "$tool" program "$prog" "$port"
printf '[APP]\nLastFile=%s\nRecoverySeconds=1\n' "$prog" >"$home/Tiv305.ini"
before=$(wc -l <"$work/frames.hex")

export QT_QPA_PLATFORM=xcb LUMIVOX_HOME="$home"
"$bin/lumivox" >"$work/lumivox.log" 2>&1 &
app=$!
pids+=("$app")
running() { kill -0 "$app" 2>/dev/null; }
win=$(window_id "$app")
[ -n "$win" ] || { echo "no main window found"; cat "$work/lumivox.log"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_title "$win" ' - show.zyr$'
# The start-up step has run once the controller was asked for its version and settings.
for _ in $(seq 1 100); do [ "$(wc -l <"$work/frames.hex")" -gt "$before" ] && break; sleep 0.2; done
sleep 2

# The window's edit: a page from the Edit menu (tried again while a slow start keeps the window
# disabled).
for _ in 1 2 3; do
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  keys alt+e
  keys Down
  keys Return
  xdotool getwindowname "$win" | grep -q ' - show.zyr\*$' && break
  sleep 2
done
wait_title "$win" ' - show.zyr\*$'
copy=""
for _ in $(seq 1 50); do
  copy=$(ls "$home"/recovery/show-*.zyr 2>/dev/null | head -n 1 || true)
  [ -n "$copy" ] && break
  sleep 0.2
done
[ -n "$copy" ] || { echo "no recovery copy was written"; exit 1; }
sleep 1.5
"$tool" pages "$copy" >"$work/copy.txt"

# lumivox-cli's edit of the same file.
QT_QPA_PLATFORM=offscreen "$bin/lumivox-cli" add-text "$prog" "from the command line" >/dev/null
cp "$prog" "$work/cli.zyr"

unchanged() {
  running || { echo "$1: the window closed"; cat "$work/lumivox.log"; exit 1; }
  cmp -s "$prog" "$work/cli.zyr" || { echo "$1: the program file was written"; exit 1; }
  [ -f "$copy" ] || { echo "$1: the recovery copy is gone"; exit 1; }
  "$tool" pages "$copy" | diff -q - "$work/copy.txt" >/dev/null ||
    { echo "$1: the recovery copy changed"; exit 1; }
  wait_title "$win" ' - show.zyr\*$'
}

# Escape at the question.
xdotool windowfocus --sync "$win" 2>/dev/null || true
keys ctrl+q
wait_box "$app"
sleep 0.5
"$tool" grab "$out/quit-changed-on-disk.png" >/dev/null || true
keys Escape
wait_no_box "$app"
sleep 0.5
unchanged "Escape at the question"

# "Save as..." (the default), then Escape at the file choice.
xdotool windowfocus --sync "$win" 2>/dev/null || true
keys ctrl+q
wait_box "$app"
sleep 0.5
keys Return
wait_box "$app"
sleep 1
"$tool" grab "$out/quit-save-as.png" >/dev/null || true
keys Escape
wait_no_box "$app"
sleep 0.5
unchanged "Escape at the file choice"

# "Save as..." to another file: the window closes, both versions are kept.
xdotool windowfocus --sync "$win" 2>/dev/null || true
keys ctrl+q
wait_box "$app"
sleep 0.5
keys Return
wait_box "$app"
sleep 1
type_text "$home/mine.zyr"
keys Return
for _ in $(seq 1 100); do running || break; sleep 0.1; done
running && { echo "the window did not close after Save as"; exit 1; }
cmp -s "$prog" "$work/cli.zyr" || { echo "the command line's version was written over"; exit 1; }
"$tool" pages "$home/mine.zyr" | diff - "$work/copy.txt" ||
  { echo "the window's version was not saved whole"; exit 1; }
echo "quitting after a change on disk: Escape kept everything; screenshots in $out"
