#!/usr/bin/env bash
# Renders the application icon (data/icons/lumivox.svg) into the PNG sizes of the hicolor theme.
# Run after changing the SVG and commit the PNGs; the build only copies them.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
fi
mkdir -p png
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" lumivox.svg --output "png/lumivox-$size.png"
done
