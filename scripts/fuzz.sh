#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 30)
# on a working copy of its seed corpus in fuzz/corpus/. Any crash, leak or failed round trip
# fails the script; libFuzzer leaves the input that did it in the current folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/setup.sh

seconds=${1:-30}
need_build_tools
need_packages clang-14 libclang-rt-14-dev
# The icon list's reader is built on Qt's JSON reader (Qt Core only).
need_qt

# Line tables are all a sanitizer's report needs to name the file and line; full debug information
# took a third of this build's time on a small machine.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_GUI=OFF \
    -DCORVANE_LIB_ASSERTIONS=ON -DCORVANE_SANITIZE=OFF -DCORVANE_BENCH=OFF >/dev/null
targets=(lua_text_fuzz json_fuzz zip_reader_fuzz release_list_fuzz price_summary_fuzz price_history_fuzz price_catalog_fuzz
    price_house_list_fuzz ledger_entry_fuzz cache_digest_fuzz prof_data_fuzz icon_list_fuzz)
# FUZZ_TARGETS="a_fuzz b_fuzz" runs only those (after a change to one reader).
if [[ -n ${FUZZ_TARGETS:-} ]]; then
    read -r -a targets <<<"$FUZZ_TARGETS"
fi
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

# Each target runs on one core for its whole time: as many run side by side as there are cores (at
# most six, for their memory), each with its own log and working corpus, reported in order.
parallel=$(nproc)
((parallel <= 6)) || parallel=6
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run_target() {
    local target=$1 seeds work
    seeds=fuzz/corpus/${target%_fuzz}
    work=fuzz/corpus-work/${target%_fuzz}
    mkdir -p "$work"
    ASAN_OPTIONS=detect_leaks=1 "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$work" "$seeds" >"$logs/$target.log" 2>&1
}
failed=()
for ((first = 0; first < ${#targets[@]}; first += parallel)); do
    batch=("${targets[@]:first:parallel}")
    pids=()
    for target in "${batch[@]}"; do
        run_target "$target" &
        pids+=($!)
    done
    for i in "${!batch[@]}"; do
        if ! wait "${pids[$i]}"; then
            tail -n 60 "$logs/${batch[$i]}.log" >&2
            echo "${batch[$i]} failed" >&2
            failed+=("${batch[$i]}")
        fi
    done
    for target in "${batch[@]}"; do
        echo "-- $target for ${seconds}s"
        grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done)' "$logs/$target.log" || true
    done
done
# libFuzzer leaves the input that made a target fail in the current folder.
((${#failed[@]} == 0)) || exit 1
