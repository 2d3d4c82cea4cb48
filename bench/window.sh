#!/usr/bin/env bash
# The window benchmarks, in one run under one test X server (Xvfb), on a fixture home (a Wine
# prefix with both game versions, the suite, saved characters, two backups and an update):
#   1. start-up to the first painted window: build-bench/corvane-hub in normal mode against
#      bare_window (QApplication, Fusion, a QMainWindow of the same size), each started STARTS
#      times in turns after 2 warm-ups, timed from outside by window_start_time; the ratio is of
#      the medians (target at most 1.5);
#   2. opening a generated OPEN_MB MiB CorvaneSuite.lua on the Saved data page (saved_file_open):
#      from selecting the file in the Saved files tree until the value tree is filled and painted;
#   3. the longest stall of the GUI thread (window_stall) with an archive of STALL_SESSIONS
#      sessions and STALL_DEATHS deaths: opening "Sessions and deaths", the timed look again, a save,
#      a new death, the page shown, the panels refreshed as after a job, then "Backups" with a journal
#      of 2000 lines opened, shown and refilled; once on that home, and once more with a generated
#      STALL_MB MiB account file beside (target: every stall below 100 ms).
#
# Settings from the environment: STARTS (15), OPEN_MB (25), OPEN_RUNS (5), SEED (1),
# STALL_SESSIONS (2000), STALL_DEATHS (500), STALL_MB (25).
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
stall_sessions=${STALL_SESSIONS:-2000}
stall_deaths=${STALL_DEATHS:-500}
stall_mb=${STALL_MB:-25}

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# --- inside the X server ------------------------------------------------------------------
if [[ ${1:-} == --under-x ]]; then
    timer="$build/bench/window_start_time"
    hub=("$build/corvane-hub")
    bare=("$build/bench/bare_window")
    times="$data/window-starts.txt"
    : >"$times"
    echo "== start-up to the first painted window ($starts starts each, in turns, after 2 warm-ups)"
    for ((i = 0; i < 2; ++i)); do
        "$timer" "Corvane Hub" 60000 "${hub[@]}" >/dev/null
        "$timer" "Bare window" 60000 "${bare[@]}" >/dev/null
    done
    for ((i = 0; i < starts; ++i)); do
        echo "hub $("$timer" "Corvane Hub" 60000 "${hub[@]}")" >>"$times"
        echo "bare $("$timer" "Bare window" 60000 "${bare[@]}")" >>"$times"
    done
    hub_map=$(awk '$1 == "hub" {print $2}' "$times" | median)
    hub_paint=$(awk '$1 == "hub" {print $3}' "$times" | median)
    bare_map=$(awk '$1 == "bare" {print $2}' "$times" | median)
    bare_paint=$(awk '$1 == "bare" {print $3}' "$times" | median)
    printf '%-14s %12s %12s\n' "" "mapped ms" "painted ms"
    printf '%-14s %12.1f %12.1f\n' corvane-hub "$hub_map" "$hub_paint"
    printf '%-14s %12.1f %12.1f\n' bare_window "$bare_map" "$bare_paint"
    ratio=$(awk -v a="$hub_paint" -v b="$bare_paint" 'BEGIN {printf "%.2f", a / b}')
    verdict=$(awk -v r="$ratio" 'BEGIN {print (r <= 1.5) ? "met" : "MISSED"}')
    echo "start-up ratio (corvane-hub / bare_window, painted medians): $ratio  (target <= 1.5: $verdict)"

    echo
    echo "== opening a ${open_mb} MiB saved file on the Saved data page ($open_runs runs)"
    # Written only now: the program reads every saved file as it starts, so the start-up figures
    # above are for the fixture home alone.
    big="$BENCH_GAME/_forever_/WTF/Account/BIGTRADER/SavedVariables/CorvaneSuite.lua"
    mkdir -p "$(dirname "$big")"
    "$build/bench/gen_saved_vars" "$big" "$open_mb" "$seed"
    "$build/bench/saved_file_open" BIGTRADER "$open_runs"

    # Each on a home of its own, made now: the fixture home with a large archive, then the same
    # with a large account file of the suite's own shape (what the card views and the look read).
    . "$root/tests/ui/tools/fixture_env.sh"
    for account_mb in 0 "$stall_mb"; do
        echo
        if [[ $account_mb == 0 ]]; then
            echo "== longest stall of the window: $stall_sessions sessions and $stall_deaths deaths archived"
        else
            echo "== longest stall of the window: the same with a ${account_mb} MiB account file"
        fi
        home_root="$data/window-stall-home-$account_mb"
        rm -rf "$home_root"
        mkdir -p "$home_root"
        (
            fixture_env "$home_root"
            game=$("$build/bench/window-tools/fixture_home" "$HOME" --history \
                --archive "$stall_sessions,$stall_deaths" | sed -n 1p)
            if [[ $account_mb != 0 ]]; then
                account="$game/_forever_/WTF/Account/BIGTRADER/SavedVariables/CorvaneSuite.lua"
                mkdir -p "$(dirname "$account")"
                "$build/bench/gen_saved_vars" "$account" "$account_mb" "$seed" account >/dev/null
            fi
            "$build/bench/window_stall"
        )
    done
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
    window_stall

# --- the fixture home ---------------------------------------------------------------------
work="$data/window-home"
rm -rf "$work"
mkdir -p "$work"
fixture_env "$work"
BENCH_GAME=$("$build/bench/window-tools/fixture_home" "$HOME" --history | sed -n 1p)
export BENCH_GAME

echo
echo "== window benchmarks: $(nproc) cores, $(uname -r), Xvfb 1280x800x24"
xvfb-run -a -s "-screen 0 1280x800x24" bash "${BASH_SOURCE[0]}" --under-x
