#!/usr/bin/env bash
# Builds ledger_view in build-bench/ (Release, with the settings of run.sh) and times, over a ledger of 200,000
# entries made in memory, the Portfolio tab's figures and the CSV export (text and write), each the
# median of several runs; target: each under 0.5 s.
#
# Settings from the environment: ENTRIES (200000), RUNS (7, at least 5), SEED (1).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"

cmake -S "$root" -B "$build" -G Ninja -DCORVANE_BENCH=ON -DCMAKE_BUILD_TYPE=Release \
    -DCORVANE_LIB_ASSERTIONS=OFF -DCORVANE_TESTS=OFF -DCORVANE_GUI=ON -DCORVANE_SANITIZE=OFF -DCORVANE_FUZZ=OFF >/dev/null
cmake --build "$build" --target ledger_view -j "${JOBS:-3}"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/ledger_view" "$out" "${ENTRIES:-200000}" "${RUNS:-7}" "${SEED:-1}"
