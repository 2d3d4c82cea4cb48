#!/usr/bin/env bash
# The window benchmarks, in one run under one test X server (Xvfb), on a fixture home (a Wine
# prefix with both game versions, the suite, saved characters, two backups and an update):
#   1. start-up to the first painted window: build-bench/corvane-hub in normal mode against
#      bare_window (QApplication, Fusion, a QMainWindow of the same size), each started STARTS
#      times (at least 10) in turns after 2 warm-ups, timed from outside by window_start_time; the
#      ratio is of the medians (target at most 2);
#   2. opening a generated OPEN_MB MiB CorvaneSuite.lua on the Saved data page (saved_file_open):
#      the longest stall of the GUI thread from selecting the file in the Saved files tree until the
#      value tree is filled and painted, and the time until then (target: stall below 100 ms);
#   3. choosing a release zip on the Install page and a tampered copy of it (zip_open_stall): the
#      longest stall until the page shows what became of it, for the fixture's own zip and for a
#      generated ZIP_OPEN_MB MiB release of ZIP_OPEN_ENTRIES entries (target: below 100 ms);
#   4. the longest stall of the GUI thread (window_stall) with an archive of STALL_SESSIONS
#      sessions and STALL_DEATHS deaths: opening "Sessions and deaths", the timed look again, a save,
#      a new death, the page shown, the panels refreshed as after a job, then "Backups" with a journal
#      of 2000 lines opened, shown and refilled; once on that home, and once more with a generated
#      STALL_MB MiB account file beside (target: every stall below 100 ms);
#   5. the longest stall of the GUI thread per page (window_walk) while every page of the
#      navigation is opened in turn, WALK_ROUNDS times, on the large home: the archive of
#      STALL_SESSIONS sessions and STALL_DEATHS deaths, a STALL_MB MiB account file and a second
#      account of WALK_SECOND_MB MiB, some 2,000 characters in all (target: every stall below
#      100 ms).
#
# Settings from the environment: STARTS (15), OPEN_MB (25), OPEN_RUNS (5), SEED (1), ZIP_OPEN_MB (5),
# ZIP_OPEN_ENTRIES (1000), ZIP_OPEN_RUNS (5), STALL_SESSIONS (2000), STALL_DEATHS (500), STALL_MB (25),
# WALK_SECOND_MB (15), WALK_ROUNDS (2), WALK (1; 0 skips the walk).
# bench/run.sh calls this at its end; it also runs alone.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
data="$build/bench-data"
starts=${STARTS:-15}
open_mb=${OPEN_MB:-25}
open_runs=${OPEN_RUNS:-5}
seed=${SEED:-1}
zip_mb=${ZIP_OPEN_MB:-5}
zip_entries=${ZIP_OPEN_ENTRIES:-1000}
zip_runs=${ZIP_OPEN_RUNS:-5}
stall_sessions=${STALL_SESSIONS:-2000}
stall_deaths=${STALL_DEATHS:-500}
stall_mb=${STALL_MB:-25}
walk_second_mb=${WALK_SECOND_MB:-15}
walk_rounds=${WALK_ROUNDS:-2}
((starts >= 10)) || starts=10

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# --- inside the X server ------------------------------------------------------------------
if [[ ${1:-} == --under-x ]]; then
    timer="$build/bench/window_start_time"
    hub=("$build/corvane-hub")
    bare=("$build/bench/bare_window")
    times="$data/window-starts.txt"
    : >"$times"
    echo "== start-up to the first painted window ($starts starts each, in turns, after 2 warm-ups)"
    # One timed start; a start the timer could not follow (the X server refused it a connection,
    # say) is made again, up to three times, so that no empty figure enters the medians.
    one_start() {
        local title=$1 figures
        shift
        for _ in 1 2 3; do
            if figures=$("$timer" "$title" 60000 "$@"); then
                echo "$figures"
                return 0
            fi
        done
        echo "window_start_time failed three times for $title" >&2
        return 1
    }
    for ((i = 0; i < 2; ++i)); do
        one_start "Corvane Hub" "${hub[@]}" >/dev/null
        one_start "Bare window" "${bare[@]}" >/dev/null
    done
    for ((i = 0; i < starts; ++i)); do
        figures=$(one_start "Corvane Hub" "${hub[@]}")
        echo "hub $figures" >>"$times"
        figures=$(one_start "Bare window" "${bare[@]}")
        echo "bare $figures" >>"$times"
    done
    hub_map=$(awk '$1 == "hub" {print $2}' "$times" | median)
    hub_paint=$(awk '$1 == "hub" {print $3}' "$times" | median)
    bare_map=$(awk '$1 == "bare" {print $2}' "$times" | median)
    bare_paint=$(awk '$1 == "bare" {print $3}' "$times" | median)
    printf '%-14s %12s %12s\n' "" "mapped ms" "painted ms"
    printf '%-14s %12.1f %12.1f\n' corvane-hub "$hub_map" "$hub_paint"
    printf '%-14s %12.1f %12.1f\n' bare_window "$bare_map" "$bare_paint"
    ratio=$(awk -v a="$hub_paint" -v b="$bare_paint" 'BEGIN {printf "%.2f", a / b}')
    verdict=$(awk -v r="$ratio" 'BEGIN {print (r <= 2) ? "met" : "MISSED"}')
    echo "start-up ratio (corvane-hub / bare_window, painted medians): $ratio  (target <= 2: $verdict)"
    echo "painted, each start in ms: corvane-hub $(awk '$1 == "hub" {printf "%s ", $3}' "$times")"
    echo "                           bare_window $(awk '$1 == "bare" {printf "%s ", $3}' "$times")"

    echo
    echo "== opening a ${open_mb} MiB saved file on the Saved data page ($open_runs runs)"
    # Written only now: the program reads every saved file as it starts, so the start-up figures
    # above are for the fixture home alone.
    big="$BENCH_GAME/_forever_/WTF/Account/BIGTRADER/SavedVariables/CorvaneSuite.lua"
    mkdir -p "$(dirname "$big")"
    "$build/bench/gen_saved_vars" "$big" "$open_mb" "$seed"
    "$build/bench/saved_file_open" BIGTRADER "$open_runs"

    echo
    echo "== choosing a release zip and a tampered copy on the Install page ($zip_runs runs each)"
    echo "-- the fixture's release zip"
    "$build/bench/zip_open_stall" "$BENCH_ZIP" "$zip_runs"
    echo "-- a generated ${zip_mb} MiB release of $zip_entries entries"
    big_zip="$(dirname "$BENCH_ZIP")/CorvaneSuite-9.9.0.zip"
    "$build/bench/gen_release_zip" "$big_zip" "$zip_entries" "$zip_mb" "$seed" 9.9.0 >/dev/null
    "$build/bench/zip_open_stall" "$big_zip" "$zip_runs"

    # Each on a home of its own, made now: the fixture home with a large archive, then the same
    # with a large account file of the suite's own shape (what the card views and the look read),
    # and for the walk with a second account too.
    . "$root/tests/ui/tools/fixture_env.sh"
    # large_home ROOT ACCOUNT_MB SECOND_MB: points the environment at a new fixture home in ROOT
    # with the archive, and WoW Forever accounts of those sizes (0: none) of the suite's own shape;
    # says how many characters each holds. Run it in a subshell.
    large_home() {
        local game accounts
        rm -rf "$1"
        mkdir -p "$1"
        fixture_env "$1"
        game=$("$build/bench/window-tools/fixture_home" "$HOME" --history \
            --archive "$stall_sessions,$stall_deaths" | sed -n 1p)
        accounts="$game/_forever_/WTF/Account"
        local -a sizes=("$2" "$3") names=(BIGTRADER SECONDBANK)
        for i in 0 1; do
            [[ ${sizes[$i]} != 0 ]] || continue
            local file="$accounts/${names[$i]}/SavedVariables/CorvaneSuite.lua"
            mkdir -p "$(dirname "$file")"
            "$build/bench/gen_saved_vars" "$file" "${sizes[$i]}" $((seed + i)) account >/dev/null
            echo "${names[$i]}: ${sizes[$i]} MiB, $("$build/bench/account_read" "$file" |
                sed -E 's/.* ([0-9]+ characters).*/\1/')"
        done
    }
    for account_mb in 0 "$stall_mb"; do
        echo
        if [[ $account_mb == 0 ]]; then
            echo "== longest stall of the window: $stall_sessions sessions and $stall_deaths deaths archived"
        else
            echo "== longest stall of the window: the same with a ${account_mb} MiB account file"
        fi
        (
            large_home "$data/window-stall-home-$account_mb" "$account_mb" 0
            "$build/bench/window_stall"
        )
    done

    # The large home: the archive, the large account file and a second account, so that the
    # Muster page, the planners and Send to game list some 2,000 characters.
    if [[ ${WALK:-1} != 0 ]]; then
        echo
        echo "== every page opened in turn, $walk_rounds times: $stall_sessions sessions and $stall_deaths deaths" \
            "archived, a ${stall_mb} MiB account file and a second account of ${walk_second_mb} MiB"
        (
            large_home "$data/window-walk-home" "$stall_mb" "$walk_second_mb"
            "$build/bench/window_walk" "$walk_rounds"
        )
    fi
    exit 0
fi

# --- what the run needs -------------------------------------------------------------------
. "$root/scripts/lib/setup.sh"
. "$root/tests/ui/tools/fixture_env.sh"
need_build_tools
need_packages qt6-base-dev qt6-base-dev-tools libgtest-dev libxcb1-dev xvfb xauth

# --- build --------------------------------------------------------------------------------
# The same options as run.sh, which shares this build folder: the program as shipped.
cmake -S "$root" -B "$build" -G Ninja -DCORVANE_BENCH=ON -DCMAKE_BUILD_TYPE=Release \
    -DCORVANE_LIB_ASSERTIONS=OFF -DCORVANE_TESTS=OFF -DCORVANE_GUI=ON -DCORVANE_SANITIZE=OFF -DCORVANE_FUZZ=OFF >/dev/null
cmake --build "$build" --target corvane-hub bare_window window_start_time fixture_home saved_file_open gen_saved_vars \
    zip_open_stall gen_release_zip window_stall window_walk account_read

# --- the fixture home ---------------------------------------------------------------------
work="$data/window-home"
rm -rf "$work"
mkdir -p "$work"
fixture_env "$work"
fixture=$("$build/bench/window-tools/fixture_home" "$HOME" --history)
BENCH_GAME=$(sed -n 1p <<<"$fixture")
BENCH_ZIP=$(sed -n 2p <<<"$fixture")
export BENCH_GAME BENCH_ZIP

echo
echo "== window benchmarks: $(nproc) cores, $(uname -r), Xvfb 1280x800x24"
xvfb-run -a -s "-screen 0 1280x800x24" bash "${BASH_SOURCE[0]}" --under-x
