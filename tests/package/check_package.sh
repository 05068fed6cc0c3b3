#!/usr/bin/env bash
# Builds the Debian package of a build tree and checks what it holds.
#   check_package.sh BUILD_DIR SOURCE_DIR APP_ID MIME_TYPE HAS_WINDOW(0|1)
# Needs cpack, dpkg-deb, desktop-file-validate, appstreamcli, update-mime-database and mimetype
# (scripts/setup.sh installs them).
set -euo pipefail
build=$1 source=$2 app_id=$3 mime_type=$4 has_window=$5

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli update-mime-database mimetype; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package goes to a folder of its own, so a user's packages in the build tree stay as they are.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack -G DEB" >&2
  exit 1
fi
# Two packages: the command line and the site agent without the window's libraries, and the
# window, which depends on them.
tools=$(find "$work/out" -maxdepth 1 -name 'lumivox-tools_*.deb' -print -quit)
[[ -n $tools ]] || { echo "FAIL: no lumivox-tools_*.deb in the cpack output" >&2; exit 1; }
pass "built $(basename "$tools")"
debs=("$tools")
if ((has_window)); then
  deb=$(find "$work/out" -maxdepth 1 -name 'lumivox_*.deb' -print -quit)
  [[ -n $deb ]] || { echo "FAIL: no lumivox_*.deb in the cpack output" >&2; exit 1; }
  pass "built $(basename "$deb")"
  debs+=("$deb")
fi

# Control fields: the names, and dependencies on the Qt libraries found by dpkg-shlibdeps and on
# the character grid's font; a site box needs no Qt Widgets.
[[ $(dpkg-deb -f "$tools" Package) == lumivox-tools ]] && pass "package name lumivox-tools" ||
  fail "package name of $tools"
depends=$(dpkg-deb -f "$tools" Depends)
for lib in libqt6core6 libqt6gui6 libqt6network6 fonts-unifont; do
  [[ $depends == *"$lib"* ]] && pass "lumivox-tools depends on $lib" || fail "Depends lacks $lib: $depends"
done
[[ $depends != *libqt6widgets6* ]] && pass "lumivox-tools needs no Qt Widgets" ||
  fail "lumivox-tools depends on Qt Widgets: $depends"
if ((has_window)); then
  [[ $(dpkg-deb -f "$deb" Package) == lumivox ]] && pass "package name lumivox" || fail "package name"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libqt6widgets6 lumivox-tools fonts-unifont libqt6svg6; do
    [[ $depends == *"$lib"* ]] && pass "lumivox depends on $lib" || fail "Depends lacks $lib: $depends"
  done
fi

root=$work/root
for d in "${debs[@]}"; do
  dpkg-deb -x "$d" "$root"
  dpkg-deb -c "$d" >>"$work/contents"
done
expect_file() {
  [[ -f $root/$1 ]] && pass "has /$1" || fail "missing /$1"
}
reject_file() {
  [[ ! -e $root/$1 ]] && pass "no /$1" || fail "unexpected /$1"
}

programs=(lumivox-cli lumivox-agent)
((has_window)) && programs+=(lumivox lumivox-sim)
for p in "${programs[@]}"; do
  [[ -x $root/usr/bin/$p ]] && pass "program $p" || fail "missing program /usr/bin/$p"
  expect_file "usr/share/man/man1/$p.1.gz"
done
# A manual page is a real manual: a title and the program's own options.
zcat "$root/usr/share/man/man1/lumivox-cli.1.gz" | grep '^\.TH LUMIVOX-CLI' >/dev/null &&
  zcat "$root/usr/share/man/man1/lumivox-cli.1.gz" | grep 'export\\-sd' >/dev/null &&
  pass "lumivox-cli manual lists the commands" || fail "lumivox-cli manual page content"
if ((has_window)); then
  zcat "$root/usr/share/man/man1/lumivox-sim.1.gz" | grep 'refuse\\-params' >/dev/null &&
    pass "lumivox-sim manual lists the options" || fail "lumivox-sim manual page content"
fi

for size in 16x16 32x32 48x48 256x256; do
  expect_file "usr/share/icons/hicolor/$size/apps/$app_id.png"
done
expect_file "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
expect_file "usr/share/icons/hicolor/scalable/mimetypes/${mime_type//\//-}.svg"
expect_file "usr/share/doc/lumivox/README.md"
expect_file "usr/share/bash-completion/completions/lumivox-cli"
expect_file "usr/share/bash-completion/completions/lumivox-agent"
expect_file "usr/lib/systemd/system/lumivox-agent@.service"
zcat "$root/usr/share/man/man1/lumivox-agent.1.gz" | grep 'key\\-file' >/dev/null &&
  pass "lumivox-agent manual lists the options" || fail "lumivox-agent manual page content"

# Desktop entry and AppStream metadata. Without the window there is nothing to launch, so the
# package holds neither; the generated files are still checked.
desktop=usr/share/applications/$app_id.desktop
metainfo=usr/share/metainfo/$app_id.metainfo.xml
if ((has_window)); then
  expect_file "$desktop"
  expect_file "$metainfo"
  desktop_file=$root/$desktop
  metainfo_file=$root/$metainfo
else
  reject_file "$desktop"
  reject_file "$metainfo"
  desktop_file=$build/data/$app_id.desktop
  metainfo_file=$build/data/$app_id.metainfo.xml
fi
if [[ -f $desktop_file ]]; then
  desktop-file-validate "$desktop_file" && pass "desktop-file-validate" || fail "desktop-file-validate"
  grep -qx "MimeType=$mime_type;" "$desktop_file" && grep -q '^Exec=lumivox ' "$desktop_file" &&
    grep -qx "Icon=$app_id" "$desktop_file" &&
    pass "desktop entry opens $mime_type with lumivox" || fail "desktop entry Exec/MimeType/Icon"
fi
if [[ -f $metainfo_file ]]; then
  appstreamcli validate --no-net "$metainfo_file" >"$work/appstream.log" 2>&1 &&
    pass "appstreamcli validate --no-net" || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
  grep -q '<screenshot' "$metainfo_file" && pass "metadata has a screenshot" || fail "no screenshot"
fi

# The packaged command-line program runs from the unpacked tree (the build may use sanitizers).
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen LUMIVOX_HOME=$work/home
cli=$root/usr/bin/lumivox-cli
version=$(grep -m1 '^project(' "$source/CMakeLists.txt" | sed -n 's/.*VERSION \([0-9.]*\).*/\1/p')
out=$("$cli" --version 2>&1) && [[ $out == *"$version"* ]] &&
  pass "packaged lumivox-cli --version: $out" || fail "packaged lumivox-cli --version: $out"
sample=$work/sample.zyr
"$cli" new "$sample" >/dev/null && "$cli" info "$sample" | grep PANEL >/dev/null &&
  pass "packaged lumivox-cli writes and reads a program file" || fail "packaged lumivox-cli new/info"

# The MIME type, as a desktop's file manager sees it: the packaged XML in a private data folder.
mime_home=$work/xdg
mkdir -p "$mime_home/mime/packages"
cp "$root"/usr/share/mime/packages/*.xml "$mime_home/mime/packages/"
update-mime-database "$mime_home/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "update-mime-database"; }
cp "$sample" "$work/no-extension"
printf 'not a program' >"$work/text.zyr"
check_mime() {
  local file=$1 how=$2 got
  got=$(XDG_DATA_HOME=$mime_home XDG_DATA_DIRS=$mime_home mimetype -b "$file")
  [[ $got == "$mime_type" ]] && pass "$how is $mime_type" || fail "$how: $got, not $mime_type"
}
check_mime "$work/text.zyr" "a *.zyr name"
check_mime "$work/no-extension" "a program file without the extension (magic)"

# Completion: the packaged script, completing against the packaged program.
completion=$root/usr/share/bash-completion/completions/lumivox-cli
complete_words() {
  PATH=$root/usr/bin:$PATH bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _lumivox_cli
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
check_completion() {
  local want=$1
  shift
  # Read whole before matching: grep -q would stop early, and with pipefail the writer's
  # broken pipe would count as a failed check.
  local words
  words=$(complete_words "$@")
  grep -qx -- "$want" <<<"$words" && pass "completes '$*' with $want" ||
    fail "completion of '$*' lacks $want: $(tr '\n' ' ' <<<"$words")"
}
check_completion export-sd lumivox-cli ex
check_completion --width lumivox-cli new show.zyr --wi
check_completion --tcp lumivox-cli send show.zyr --t
check_completion RGB lumivox-cli new show.zyr --colour R

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
