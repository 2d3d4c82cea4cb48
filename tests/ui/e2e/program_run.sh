#!/usr/bin/env bash
# One run of the real program as a player starts it, on a fixture home under a test X server
# (ctest starts this under xvfb-run):
#
#   program_run.sh <corvane-hub> <fixture_home tool> <x_window tool> <work folder>
#
# Waits until the window is mapped, takes a screenshot of it (which must not be blank), closes it
# the way a window manager's close button does (WM_DELETE_WINDOW), and checks that the program
# ends with code 0 and that nothing outside its data folder was written or removed: the game
# folder, the Wine prefix, the rest of the home (no backups folder appears), the temporary and the
# runtime folder.
set -euo pipefail

program=$1
fixture_tool=$2
x_window=$3
work=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tools/fixture_env.sh"

fail() {
    echo "FAILED: $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no X display (run this under xvfb-run)"
rm -rf "$work"
mkdir -p "$work/run"
fixture_env "$work/run"
"$fixture_tool" "$HOME" >/dev/null || fail "the fixture home could not be written"
root=$(cd "$work/run" && pwd -P)
data="$LOCALAPPDATA/CorvaneHub"
data_rel=./${data#"$root"/}

# Every entry below the run folder but the data folder and its parents (which the program may
# make): type, mode, time of last change and, for files, the contents' digest; links with their
# target.
snapshot() (
    parent=$data_rel
    parents=(-e '^d [0-9]* [0-9.]* \.$')
    while [ "$parent" != "." ]; do
        parents+=(-e "^d [0-9]* [0-9.]* ${parent}\$")
        parent=$(dirname "$parent")
    done
    cd "$root"
    find . -path "$data_rel" -prune -o -printf '%y %m %T@ %p\n' | grep -v "${parents[@]}" | sort -k4
    find . -path "$data_rel" -prune -o -type f -exec sha256sum {} + | sort -k2
    find . -path "$data_rel" -prune -o -type l -printf 'link %p -> %l\n' | sort
)
snapshot >"$work/before.txt"

"$program" >"$work/program.log" 2>&1 &
pid=$!
window=$("$x_window" wait "Corvane Hub" 30000) || { kill "$pid" 2>/dev/null; fail "no window \"Corvane Hub\" was mapped"; }
# The first paint follows the map; give the screenshot a few tries.
shot_ok=0
for _ in $(seq 50); do
    if "$x_window" shot "$window" "$work/window.ppm" 2>/dev/null; then
        shot_ok=1
        break
    fi
    sleep 0.1
done
((shot_ok)) || { kill "$pid" 2>/dev/null; fail "the window's screenshot stayed blank"; }
"$x_window" close "$window" || { kill "$pid" 2>/dev/null; fail "the window could not be asked to close"; }

for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the program did not end within 20 s of closing its window"
fi
code=0
wait "$pid" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with code $code"

snapshot >"$work/after.txt"
if ! diff -u "$work/before.txt" "$work/after.txt" >"$work/changes.diff"; then
    cat "$work/changes.diff" >&2
    fail "files outside the data folder were written or removed"
fi
[ ! -e "$HOME/Documents/Lanternway Backups" ] || fail "the backups folder was made without a backup"
# The start-up pass really read the fixture: its deaths and sessions are in the program's archive.
ls "$data" 2>/dev/null | grep -q archive || fail "the program kept no archive in $data"
echo "ok: window $window shown, screenshot $work/window.ppm, closed with code 0, nothing written outside $data"
