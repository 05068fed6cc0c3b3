#!/usr/bin/env bash
# Fails when a C++ source under src/, tests/ or bench/ is not as clang-format (with the
# repository's .clang-format) would write it, and names each such file. Fix with
#   clang-format -i FILE...
# Usage: check_format.sh [SOURCE_DIR]   (default: the folder above this script)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
# One clang-format for all files; it names each line it would change.
report=$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1 >/dev/null) || true
mapfile -t off < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' <<<"$report" | sort -u)
if [ ${#off[@]} -eq 0 ] && [ -n "$report" ]; then
  echo "$report" >&2  # clang-format itself failed (an unreadable file, a bad .clang-format)
  exit 1
fi
if [ ${#off[@]} -gt 0 ]; then
  echo "${#off[@]} of ${#files[@]} files are not clang-formatted; run: clang-format -i ${off[*]}" >&2
  exit 1
fi
echo "${#files[@]} files are clang-formatted"
