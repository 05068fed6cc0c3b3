#!/usr/bin/env bash
# Installs a Lumivox Debian package and starts lumivox the way a desktop menu does: the Exec line
# of its installed desktop entry, with a program file as the double-clicked file, under Xvfb.
# Takes a screenshot and checks that a window was drawn.
#
#   scripts/check-installed.sh [--system] [--keep] [--screenshot FILE.png] PACKAGE.deb...
#
# By default the package is unpacked into a temporary root and run from there (nothing on the
# machine changes). With --system it is installed with apt-get (pulling its dependencies, as on
# a clean machine) and removed again at the end unless --keep is given.
#
# The program file's panel talks to a lumivox-sim of the package on loopback, so the start-up
# connection never reaches a real serial port or the network. The per-user data folder (where an
# installed lumivox keeps its settings and log) is a temporary folder.
set -euo pipefail

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

system=0 keep=0 screenshot=
while (($#)); do
  case $1 in
    --system) system=1 ;;
    --keep) keep=1 ;;
    --screenshot) screenshot=${2:?}; shift ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) break ;;
  esac
  shift
done
(($# >= 1)) || usage
# The window's package and the command-line tools' package it depends on, in any order.
debs=()
for arg in "$@"; do
  [[ -f $arg ]] || { echo "check-installed.sh: no package $arg" >&2; exit 2; }
  debs+=("$(realpath "$arg")")
done
for tool in xvfb-run xwd xwininfo convert identify python3 desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "check-installed.sh: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
sim_pid=
cleanup() {
  [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null || true
  if ((system && !keep)) && dpkg-query -W -f='${Status}' lumivox 2>/dev/null | grep -q 'ok installed'; then
    echo "removing the lumivox package again"
    apt-get remove -y lumivox lumivox-tools >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A sanitizer build of the package must still run; its leak report would only end it noisily.
export ASAN_OPTIONS=detect_leaks=0
# No LUMIVOX_HOME: an installed copy must keep its settings and log in the per-user data folder,
# here a temporary one, and never in its bin folder (writable for root, or in a temporary root).
unset LUMIVOX_HOME
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache

if ((system)); then
  if dpkg-query -W -f='${Status}' lumivox 2>/dev/null | grep -q 'ok installed'; then
    echo "check-installed.sh: lumivox is installed already; remove it first" >&2
    trap - EXIT
    rm -rf "$work"
    exit 2
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y "${debs[@]}"
  root=
  bin=/usr/bin
  share=/usr/share
else
  root=$work/root
  for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
  bin=$root/usr/bin
  share=$root/usr/share
  export PATH=$bin:$PATH
  export XDG_DATA_DIRS=$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
fi

entry=$(for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done |
  grep -o 'usr/share/applications/[^ ]*\.desktop$' | head -n1 || true)
[[ -n $entry ]] || { echo "FAIL: the package installs no desktop entry" >&2; exit 1; }
desktop=${root:-}/$entry
desktop-file-validate "$desktop"
echo "desktop entry: $desktop"
mime_type=$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$desktop")
if ((system)) && command -v xdg-mime >/dev/null && [[ -n $mime_type ]]; then
  echo "default application for $mime_type: $(xdg-mime query default "$mime_type")"
fi

# A simulated controller on loopback, and a program file whose panel uses it.
"$bin/lumivox-sim" --port 0 --bind 127.0.0.1 --no-udp >"$work/sim.out" 2>&1 &
sim_pid=$!
port=
for _ in $(seq 50); do
  port=$(sed -n 's/^TCP 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/sim.out")
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { cat "$work/sim.out" >&2; echo "FAIL: lumivox-sim did not start" >&2; exit 1; }
file=$work/Show.zyr
QT_QPA_PLATFORM=offscreen "$bin/lumivox-cli" new "$file" --width 128 --height 32 --colour RG >/dev/null
QT_QPA_PLATFORM=offscreen "$bin/lumivox-cli" add-text "$file" 'Installed' >/dev/null
if QT_QPA_PLATFORM=offscreen "$bin/lumivox-cli" --help | grep '^ *set-link' >/dev/null; then
  QT_QPA_PLATFORM=offscreen "$bin/lumivox-cli" set-link "$file" --tcp "127.0.0.1:$port" >/dev/null
else
  # No set-link in this lumivox-cli: the panel record's link fields are set in place (link type
  # 2 = network, the port, the address as a string of UTF-16 code units).
  python3 - "$file" "$port" <<'EOF'
import struct, sys
path, port = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, "rb").read())
pos = 2 + 16 + 4 + 16 + 4  # panel count, marker, serial port, parameter record, address
for _ in range(3):  # version text, version major, name
    (n,) = struct.unpack_from("<H", data, pos)
    pos += 2 + 2 * n
(n,) = struct.unpack_from("<H", data, pos + 8)
ip = "127.0.0.1".encode("utf-16-le")
data[pos:pos + 10 + 2 * n] = struct.pack("<IIH", 2, port, len(ip) // 2) + ip
open(path, "wb").write(data)
EOF
fi

if ((system)) && command -v xdg-mime >/dev/null; then
  echo "file type of $(basename "$file"): $(xdg-mime query filetype "$file")"
fi

# The window's start-up step connects to the first panel; make sure that reaches the simulator,
# so it never goes looking for a controller elsewhere.
if ! QT_QPA_PLATFORM=offscreen "$bin/lumivox-cli" send "$file" >"$work/send.out" 2>&1; then
  cat "$work/send.out" >&2
  echo "FAIL: the program file's panel does not reach lumivox-sim on 127.0.0.1:$port" >&2
  exit 1
fi

# The Exec line as a menu runs it: field codes replaced by the opened file or dropped.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
read -r -a command <<<"$exec_line"
args=()
for word in "${command[@]}"; do
  case $word in
    %f | %F | %u | %U) args+=("$file") ;;
    %*) ;;
    *) args+=("$word") ;;
  esac
done
echo "running: ${args[*]}"
: "${screenshot:=$PWD/lumivox-installed.png}"

export args_string
args_string=$(printf '%q ' "${args[@]}")
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  eval "$args_string" >"$0/lumivox.out" 2>&1 &
  pid=$!
  found=
  for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep "\"Lumivox" >/dev/null; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  sleep 2  # let the start-up step and the first paint finish
  xwininfo -root -tree | grep "\"Lumivox" | head -n3
  xwd -root -silent | convert xwd:- "png:$1"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [[ -n $found ]]
' "$work" "$screenshot" || {
  cat "$work/lumivox.out" >&2
  echo "FAIL: no Lumivox window appeared" >&2
  exit 1
}

for name in Config.ini Tiv305.ini Quorvis.log BiosTiv305.zyr; do
  if [[ -e $bin/$name ]]; then
    echo "FAIL: lumivox wrote $bin/$name" >&2
    exit 1
  fi
done
echo "files in the per-user data folder: $(cd "$XDG_DATA_HOME" 2>/dev/null && find . -type f | tr '\n' ' ')"

colours=$(identify -format '%k' "$screenshot")
echo "screenshot: $screenshot ($colours colours)"
if ((colours < 8)); then
  echo "FAIL: the screenshot is blank" >&2
  exit 1
fi
echo "lumivox started from its desktop entry"
