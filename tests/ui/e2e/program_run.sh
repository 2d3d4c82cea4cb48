#!/usr/bin/env bash
# One run of the real program as a player starts it, on a fixture home under a test X server
# (ctest starts this under xvfb-run):
#
#   program_run.sh <corvane-hub> <fixture_home tool> <x_window tool> <work folder> <saved-file generator>
#
# Waits until the window is mapped, takes a screenshot of it (which must not be blank), checks that
# its frame shows the program's icon in every size, closes it the way a window manager's close
# button does (WM_DELETE_WINDOW), and checks that the program ends with code 0 and that nothing
# outside its data folder was written or removed: the game folder, the Wine prefix, the rest of the
# home (no backups folder appears), the temporary and the runtime folder.
#
# In between, on a large home (an archive of 2,000 sessions and 500 deaths, a 25 MiB account file
# and a second account of 15 MiB, some 2,000 characters in all), it opens every page of the
# navigation in turn from the keyboard, as a player does: a click into the navigation, then the
# Down key, at least PAGE_WAIT_S (2) seconds on each page and until the window has answered at once
# for a second, and each page's screenshot must differ from the page's before. Then it opens "Sessions and deaths" by typing its name and makes a look again after the
# game saved a new death, with the page's "Look again" button pressed from the keyboard. All the
# while it pings the window as a window manager does (_NET_WM_PING), and the run fails, naming the
# page, when an answer took longer than STALL_LIMIT_MS (500): the window froze. This is a safety
# net that a slow machine of two cores still passes; bench/window_walk holds the window to its
# goal of 100 ms. The test runs alone, so that no other test's work slows the window down.
set -euo pipefail

program=$1
fixture_tool=$2
x_window=$3
work=$4
saved_vars_tool=$5
stall_limit_ms=${STALL_LIMIT_MS:-500}
page_wait_s=${PAGE_WAIT_S:-2}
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
game=$("$fixture_tool" "$HOME" --archive 2000,500 | sed -n 1p) || fail "the fixture home could not be written"
# Two more WoW Forever accounts of the suite's own shape: 1,246 and 748 characters.
accounts="$game/_forever_/WTF/Account"
mkdir -p "$accounts/BIGTRADER/SavedVariables" "$accounts/SECONDBANK/SavedVariables"
"$saved_vars_tool" "$accounts/BIGTRADER/SavedVariables/CorvaneSuite.lua" 25 1 account >/dev/null ||
    fail "the large account file could not be written"
"$saved_vars_tool" "$accounts/SECONDBANK/SavedVariables/CorvaneSuite.lua" 15 2 account >/dev/null ||
    fail "the second account file could not be written"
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
unchanged_since() {
    snapshot >"$work/after.txt"
    if ! diff -u "$1" "$work/after.txt" >"$work/changes.diff"; then
        cat "$work/changes.diff" >&2
        fail "files outside the data folder were written or removed"
    fi
}

"$program" >"$work/program.log" 2>&1 &
pid=$!
watch_pid=
stop_program() {
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
    kill "$pid" 2>/dev/null
}
window=$("$x_window" wait "Corvane Hub" 30000) || { stop_program; fail "no window \"Corvane Hub\" was mapped"; }
# From here on the window must keep answering: one watch at a time, each for one part of the run.
watch_start() {
    "$x_window" watch "$window" >"$work/stall.txt" 2>"$work/stall.err" &
    watch_pid=$!
}
# A watch that ends by itself once the page has had its moment and the window answers at once
# again; a page whose work runs long is watched longer.
watch_page() {
    "$x_window" watch "$window" "$((page_wait_s * 1000))" 1000 >"$work/stall.txt" 2>"$work/stall.err" &
    watch_pid=$!
}
# Ends the watch and fails when the window left a ping unanswered longer than the limit during it.
watch_end() {
    local code=0 stall answers
    [ "${2:-}" = settled ] || kill -TERM "$watch_pid"
    wait "$watch_pid" || code=$?
    watch_pid=
    read -r stall answers <"$work/stall.txt" || true
    [ "$code" -eq 0 ] || { stop_program; sed 's/^/x_window: /' "$work/stall.err" >&2; fail "the window stopped answering ($1): longest wait ${stall:-?} ms"; }
    [ "${stall%.*}" -le "$stall_limit_ms" ] || { stop_program; fail "the window froze for ${stall} ms ($1; limit ${stall_limit_ms} ms)"; }
    echo "$1: longest wait ${stall} ms over ${answers} pings" >>"$work/stalls.txt"
    longest=$((${stall%.*} > longest ? ${stall%.*} : longest))
    pings=$((pings + ${answers:-0}))
}
longest=0
pings=0
: >"$work/stalls.txt"
watch_start
# The first paint follows the map; give the screenshot a few tries.
shot_ok=0
for _ in $(seq 50); do
    if "$x_window" shot "$window" "$work/window.ppm" 2>/dev/null; then
        shot_ok=1
        break
    fi
    sleep 0.1
done
((shot_ok)) || { stop_program; fail "the window's screenshot stayed blank"; }
# The window's frame gets the program's icon, every size of it, once the first frame is shown.
icon=""
for _ in $(seq 50); do
    icon=$("$x_window" icon "$window" 2>/dev/null) && break
    sleep 0.1
done
expected_icon="16x16 24x24 32x32 48x48 64x64 128x128 256x256"
[ "$(tr ' ' '\n' <<<"$icon" | sort -n | paste -sd' ')" = "$expected_icon" ] ||
    { stop_program; fail "the window's icon has the pictures \"${icon:-none}\", not \"$expected_icon\""; }
sleep "$page_wait_s"
watch_end "start"

# Every page of the navigation, from the keyboard: a click on the first row gives the list the
# keyboard, and each Down opens the next page.
pages=("Your game" "Auctions" "Muster" "Talent planner" "Profession planner" "Send to game" "Saved data"
    "Install or update" "Backups" "Restore from a backup" "Sessions and deaths" "Getting started" "Settings" "About")
"$x_window" click "$window" 60 40 || { stop_program; fail "cannot click into the window"; }
sleep 0.5
"$x_window" shot "$window" "$work/page-0.ppm" || { stop_program; fail "the first page looks blank"; }
page=1
while [ "$page" -lt "${#pages[@]}" ]; do
    watch_page
    "$x_window" press "$window" Down || { stop_program; fail "cannot press keys in the window"; }
    watch_end "\"${pages[$page]}\" opened" settled
    "$x_window" shot "$window" "$work/page-$page.ppm" || { stop_program; fail "\"${pages[$page]}\" looks blank"; }
    ! cmp -s "$work/page-$((page - 1)).ppm" "$work/page-$page.ppm" ||
        { stop_program; fail "\"${pages[$page]}\" looks as the page before it: was it opened?"; }
    page=$((page + 1))
done

watch_start
# "Sessions and deaths": a click into the navigation gives it the keyboard, and typing a page's
# first letters selects it ("Se" alone is "Send to game", the first page that begins so).
"$x_window" click "$window" 60 40 || { stop_program; fail "cannot click into the window"; }
"$x_window" type "$window" Ses || { stop_program; fail "cannot type into the window"; }
sleep 1
# The game saves a new death of Cara, as at a logout (a new file renamed over the old one).
unchanged_since "$work/before.txt"
cara=$(find "$HOME" -path '*/_forever_/WTF/Account/ACCT1/Ashbury/Cara/SavedVariables/CorvaneSuite.lua')
[ -f "$cara" ] || { stop_program; fail "the fixture has no saved file of Cara"; }
sed 's/\["list"\] = {/["list"] = {\n\t\t\t{ ["t"] = 1767800000, ["level"] = 13, ["zone"] = "Mistfen Marsh" },/' \
    "$cara" >"$cara.new" && mv "$cara.new" "$cara"
snapshot >"$work/before.txt"
# The page's first control after the navigation is "Look again" (its scroll area is no Tab stop).
"$x_window" press "$window" Tab space || { stop_program; fail "cannot press keys in the window"; }
looked=0
for _ in $(seq 300); do
    if grep -q $'\timport\tok\t1 death(s) and 0 session(s) added' "$data/journal.log" 2>/dev/null; then
        looked=1
        break
    fi
    sleep 0.1
done
# The page shows the look's outcome after the worker's end; give it that moment under watch.
sleep 1
watch_end "\"Sessions and deaths\" and its look again"
((looked)) || { stop_program; fail "no look at the archive found the new death (was \"Look again\" of \"Sessions and deaths\" reached?)"; }
[ "$pings" -ge 100 ] || { stop_program; fail "the window answered only $pings pings"; }

"$x_window" close "$window" || { stop_program; fail "the window could not be asked to close"; }
for i in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    # A job still running refuses the close; a person asks again.
    ((i % 20)) || "$x_window" close "$window" 2>/dev/null || true
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the program did not end within 20 s of closing its window"
fi
code=0
wait "$pid" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with code $code"

unchanged_since "$work/before.txt"
[ ! -e "$HOME/Documents/Lanternway Backups" ] || fail "the backups folder was made without a backup"
# The start-up pass really read the fixture: its deaths and sessions are in the program's archive.
ls "$data" 2>/dev/null | grep -q archive || fail "the program kept no archive in $data"
cat "$work/stalls.txt"
echo "ok: window $window shown, screenshot $work/window.ppm, longest wait for an answer ${longest} ms over $pings pings" \
    "(every page opened with 2000 sessions and 500 deaths archived and some 2,000 characters, and a look again)," \
    "closed with code 0, nothing written outside $data"
