#!/usr/bin/env bash
# Start-ups of the real window under Xvfb on a broken app home. The boxes the window shows are
# counted and each is kept as a screenshot in OUT_DIR.
#  1. A recovery copy of random bytes beside a settings file and a log that are FIFOs: the
#     window starts, says the settings file is not used and that the copy was set aside (renamed,
#     bytes intact); nothing is offered, and closing leaves the program file as it was.
#  2. Escape on the restore question keeps the copy and the program file as they are; the next
#     start offers the copy again.
#  3. A copy whose name file names a text file is restored as Untitled, and the text file is
#     never written.
#  4. A FIFO named on the command line, a name file that is a FIFO and one that links to a
#     pseudo-terminal: each is refused with a message, and the window starts.
# Usage: startup_files_check.sh BIN_DIR TOOL OUT_DIR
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
fail() {
  echo "FAIL: $*"
  exit 1
}

# shellcheck source=xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"
start_display
display="$DISPLAY"
start_sim

cli() { QT_QPA_PLATFORM=offscreen "$bin/lumivox-cli" "$@" >/dev/null; }
# Two panels, nine pages, both on the simulator, which takes the first panel's shape.
make_program() {
  local path="$1" extra="$2"
  cli new "$path" --width 128 --height 32 --colour R --force
  cli set-link "$path" --panel 1 --tcp "127.0.0.1:$port"
  for i in 1 2 3 4 5; do cli add-text "$path" "P1 page $i"; done
  cli add-panel "$path" --name PANEL2 --width 128 --height 32 --colour R
  cli set-link "$path" --panel 2 --tcp "127.0.0.1:$port"
  for i in 1 2 3 4; do cli add-text "$path" --panel 2 "P2 page $i"; done
  [ -z "$extra" ] || cli add-text "$path" "$extra"
}
# The name the window gives the recovery copy of a program file.
copy_base() {
  local name
  name=$(basename "$1" .zyr)
  echo "$name-$(printf %s "$1" | sha256sum | cut -c1-12)"
}

home="$work/home"
mkdir -p "$home/recovery"
prog="$home/prog.zyr"
make_program "$prog" ""
cli params "$prog" --write
cli zones "$prog" --write
cp "$prog" "$work/prog.orig"
QT_QPA_PLATFORM=offscreen "$tool" pages "$prog" >"$work/pages.orig"
printf '[APP]\nLastFile=%s\n' "$prog" >"$home/Tiv305.ini"
base="$home/recovery/$(copy_base "$prog")"

export DISPLAY="$display" QT_QPA_PLATFORM=xcb LUMIVOX_HOME="$home" LUMIVOX_LANG=en
app=""
start_app() {
  "$bin/lumivox" "$@" >>"$work/lumivox.log" 2>&1 &
  app=$!
  pids+=("$app")
}
visible_windows() { xdotool search --onlyvisible --pid "$app" --name '.' 2>/dev/null | wc -l; }
# Waits up to $1 tenths of a second for a box over the main window.
wait_box() {
  for _ in $(seq 1 "$1"); do
    kill -0 "$app" 2>/dev/null || fail "lumivox ended: $(tail -n 5 "$work/lumivox.log")"
    [ "$(visible_windows)" -gt 1 ] && return 0
    sleep 0.1
  done
  return 1
}
# Answers every box shown until none comes for 3 s with $1 (a key); `boxes` counts the rounds.
boxes=0
read_boxes() {
  local key="$1"
  boxes=0
  while wait_box 30; do
    sleep 0.5
    boxes=$((boxes + 1))
    "$tool" grab "$out/$step-box$boxes.png" >/dev/null || true
    xdotool key --clearmodifiers "$key"
    sleep 0.5
  done
}
wait_title() {
  local win
  win=$(window_id "$app")
  [ -n "$win" ] || fail "no main window"
  for _ in $(seq 1 100); do
    xdotool getwindowname "$win" 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.1
  done
  fail "title never matched '$1': $(xdotool getwindowname "$win" 2>/dev/null)"
}
quit_app() {
  local win
  win=$(window_id "$app")
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "lumivox did not close"
  wait "$app" 2>/dev/null || true
}
# A key may close a box only on its second press (the window lets a key held over from the box
# before go first), so a box can be seen twice: at least this many.
expect_boxes() { [ "$boxes" -ge "$1" ] || fail "$boxes boxes, expected $1 ($2)"; }
same() { cmp -s "$1" "$2" || fail "$3"; }

# --- 1. Junk in the recovery folder, FIFOs for a settings file and the log. ---
step=junk
head -c 3000 /dev/urandom >"$base.zyr"
printf '%s' "$prog" >"$base.path"
touch -d '+2 seconds' "$base.zyr" "$base.path"
cp "$base.zyr" "$work/junk"
mkfifo "$home/Config.ini" "$home/Quorvis.log"
start_app
wait_box 150 || fail "no box at start-up (is the window blocked?)"
read_boxes Return
# The settings file's box and the set-aside copy's; a restore question answered with Return
# would have marked the title.
expect_boxes 2 "the settings file, the set-aside copy"
wait_title ' - prog.zyr$'
quit_app
# Closing saves the program it loaded (the same panels and pages), never the junk.
QT_QPA_PLATFORM=offscreen "$tool" pages "$prog" >"$work/pages.after" || fail "the program file no longer loads"
same "$work/pages.after" "$work/pages.orig" "the program file lost pages"
cp "$prog" "$work/prog.orig"
aside=$(ls "$base".zyr.set-aside-* 2>/dev/null | head -n 1)
[ -n "$aside" ] || fail "the junk copy is gone"
same "$aside" "$work/junk" "the set-aside copy changed"
[ -z "$(ls "$home"/recovery/*.zyr 2>/dev/null)" ] || fail "a copy is still offered"
[ -p "$home/Config.ini" ] && [ -p "$home/Quorvis.log" ] || fail "a FIFO was replaced"
rm -f "$home/Config.ini" "$home/Quorvis.log" "$home"/recovery/*
echo "1: junk copy set aside, program untouched"

# --- 2. Escape on the restore question decides nothing. ---
step=later
make_program "$work/edited.zyr" "from the crashed run"
cp "$work/edited.zyr" "$base.zyr"
printf '%s' "$prog" >"$base.path"
touch -d '+2 seconds' "$base.zyr" "$base.path"
start_app
wait_box 150 || fail "no restore question"
read_boxes Escape
expect_boxes 1 "the restore question"
wait_title ' - prog.zyr$'
quit_app
same "$prog" "$work/prog.orig" "Escape changed the program file"
same "$base.zyr" "$work/edited.zyr" "Escape changed the recovery copy"
# Offered again; this time restored.
start_app
wait_box 150 || fail "the copy was not offered again"
read_boxes Return
expect_boxes 1 "the restore question"
wait_title ' - prog.zyr\*$'
kill -KILL "$app"
wait "$app" 2>/dev/null || true
rm -f "$home"/recovery/*
echo "2: Escape kept both; the copy was offered again"

# --- 3. A name file that names a text file. ---
step=untitled
printf 'shopping list\n' >"$work/notes.txt"
cp "$work/notes.txt" "$work/notes.orig"
notes_base="$home/recovery/$(copy_base "$work/notes.txt")"
cp "$work/edited.zyr" "$notes_base.zyr"
printf '%s' "$work/notes.txt" >"$notes_base.path"
start_app
wait_box 150 || fail "no restore question"
read_boxes Return
expect_boxes 2 "the restore question, the untitled warning"
wait_title ' - Untitled\*$'
# Save asks for a name rather than writing the text file.
win=$(window_id "$app")
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+s
wait_box 50 || fail "Save did not ask for a name"
sleep 0.5
"$tool" grab "$out/untitled-save.png" >/dev/null || true
xdotool key --clearmodifiers Escape
sleep 0.5
kill -KILL "$app"
wait "$app" 2>/dev/null || true
same "$work/notes.txt" "$work/notes.orig" "the text file was written"
ls "$home"/recovery/Untitled.zyr >/dev/null 2>&1 || fail "the restored work has no copy"
rm -f "$home"/recovery/*
echo "3: restored as Untitled, the text file untouched"

# --- 4. FIFOs and a terminal where files are expected. ---
step=special
mkfifo "$work/named.zyr"
cp "$work/edited.zyr" "$base.zyr"
mkfifo "$base.path"
touch -d '+2 seconds' "$base.zyr"
socat pty,raw,echo=0,link="$work/tty" pty,raw,echo=0 >"$work/socat.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -e "$work/tty" ] && break; sleep 0.1; done
[ -e "$work/tty" ] || fail "socat made no terminal"
tty_base="$home/recovery/other-000000000000"
cp "$work/edited.zyr" "$tty_base.zyr"
ln -s "$work/tty" "$tty_base.path"
start_app "$work/named.zyr"
wait_box 150 || fail "no box at start-up (is the window blocked?)"
read_boxes Return
# The FIFO on the command line and the two set-aside copies; nothing is offered.
expect_boxes 3 "the named FIFO, two set-aside copies"
wait_title ' - prog.zyr$'
quit_app
[ -p "$work/named.zyr" ] || fail "the FIFO was replaced"
[ -L "$(ls -d "$tty_base".path.set-aside-* | head -n 1)" ] || fail "the terminal link is gone"
same "$(ls "$base".zyr.set-aside-* | head -n 1)" "$work/edited.zyr" "a set-aside copy changed"
echo "4: FIFOs and a terminal refused by name; the window started"
echo "screenshots in $out"
