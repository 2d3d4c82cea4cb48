#!/usr/bin/env bash
# The ledger intake benchmark: takes in the account files of a generated WoW Forever install
# holding a ledger of ENTRIES entries once, then times RUNS further intakes of the same, unchanged
# files (what every portfolio refresh does) and prints their median. Target: under 0.5 s.
#
# Settings from the environment: ENTRIES (200000), RUNS (7), SEED (1), JOBS (3).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build="$root/build-bench-ledger"
entries=${ENTRIES:-200000}
runs=${RUNS:-7}
seed=${SEED:-1}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCH=ON -DCORVANE_TESTS=OFF \
    -DCORVANE_GUI=OFF -DCORVANE_LIB_ASSERTIONS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-3}" --target ledger_intake >/dev/null
"$build/bench/ledger_intake" "$build/bench-data/ledger" "$entries" "$runs" "$seed"
