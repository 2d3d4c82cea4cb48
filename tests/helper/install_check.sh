#!/bin/sh
# Installs the build into a temporary prefix (with a blank in its name) and checks what a Linux
# desktop and the start at login find there; then removes it by the install manifest, as the
# README says. Usage: install_check.sh CMAKE BUILD_FOLDER gui|nogui
# Exit 77 (skipped) when desktop-file-validate is missing, except under CI, where that fails.
set -eu
cmake=$1
build=$2
gui=$3

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

if [ "$gui" = gui ] && ! command -v desktop-file-validate >/dev/null 2>&1; then
    if [ "${CI:-}" = true ]; then
        fail "desktop-file-validate is missing (Debian package desktop-file-utils)"
    fi
    echo "desktop-file-validate is missing (Debian package desktop-file-utils): skipped"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-install-XXXXXX")
# The build folder's own manifest belongs to whoever installed from it before: it is put back.
manifest="$build/install_manifest.txt"
kept=""
if [ -f "$manifest" ]; then
    kept="$work/manifest-before"
    cp -p "$manifest" "$kept"
fi
finish() {
    if [ -n "$kept" ]; then cp -p "$kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap finish EXIT

prefix="$work/the prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install"
}
cp "$manifest" "$work/manifest"

helper="$prefix/bin/Corvane Hub Helper"
[ -x "$helper" ] || fail "the helper is not installed as $helper"
[ -L "$prefix/bin/corvane-hub-helper" ] || fail "bin/corvane-hub-helper is not a link to the helper"

# The installed helper, run as a user would: its own config folder, nothing of the real one.
user() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_RUNTIME_DIR="$work/run" ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
}
status() {
    code=0
    user "$@" --status || code=$?
    echo "$code"
}
[ "$(status "$helper")" = 0 ] || fail "--status of the installed helper before registering"
user "$helper" --register || fail "--register of the installed helper"
entry="$work/config/autostart/corvane-hub.desktop"
[ -f "$entry" ] || fail "no start-at-login entry"
grep -qxF "Exec=\"$helper\" --background" "$entry" || {
    cat "$entry" >&2
    fail "the start-at-login entry does not name the installed helper"
}
[ "$(status "$prefix/bin/corvane-hub-helper")" = 1 ] || fail "--status through the link after registering"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate of the start-at-login entry"
fi
user "$helper" --unregister || fail "--unregister of the installed helper"
[ ! -e "$entry" ] || fail "the start-at-login entry is still there after --unregister"

if [ "$gui" = gui ]; then
    [ -x "$prefix/bin/corvane-hub" ] || fail "corvane-hub is not installed beside the helper"
    app="$prefix/share/applications/corvane-hub.desktop"
    [ -f "$app" ] || fail "no menu entry"
    desktop-file-validate "$app" || fail "desktop-file-validate of the menu entry"
    grep -qxF "Exec=\"$prefix/bin/corvane-hub\"" "$app" || {
        cat "$app" >&2
        fail "the menu entry does not start the installed program"
    }
    grep -qxF "Icon=corvane-hub" "$app" || fail "the menu entry names another icon"
    for size in 16 24 32 48 64 128 256; do
        [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/corvane-hub.png" ] || fail "no ${size}x${size} icon"
    done
    [ -s "$prefix/share/icons/hicolor/scalable/apps/corvane-hub.svg" ] || fail "no scalable icon"
    for licence in LGPL-3.0.txt GPL-3.0.txt Qt-notices.txt zlib.txt Lato-OFL.txt SpectralSC-OFL.txt profession-data.txt; do
        [ -s "$prefix/bin/corvane-hub-licenses/$licence" ] || fail "the licenses folder lacks $licence"
    done
fi

# Every installed file is in the manifest, and removing by it leaves no file behind.
find "$prefix" ! -type d | sort >"$work/installed"
sort "$work/manifest" >"$work/listed"
cmp -s "$work/installed" "$work/listed" || {
    diff "$work/listed" "$work/installed" >&2 || true
    fail "the install manifest does not list exactly the installed files"
}
xargs -d '\n' rm -f -- <"$work/manifest"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "left after removal: $left"
echo "installed, checked and removed: $(grep -c "" "$work/manifest") files"
