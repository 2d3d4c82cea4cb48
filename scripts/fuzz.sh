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

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_GUI=OFF \
    -DCORVANE_LIB_ASSERTIONS=ON -DCORVANE_SANITIZE=OFF -DCORVANE_BENCH=OFF >/dev/null
targets=(lua_text_fuzz json_fuzz zip_reader_fuzz release_list_fuzz price_summary_fuzz price_history_fuzz price_catalog_fuzz
    price_house_list_fuzz ledger_entry_fuzz cache_digest_fuzz prof_data_fuzz icon_list_fuzz)
# FUZZ_TARGETS="a_fuzz b_fuzz" runs only those (after a change to one reader).
if [[ -n ${FUZZ_TARGETS:-} ]]; then
    read -r -a targets <<<"$FUZZ_TARGETS"
fi
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
for target in "${targets[@]}"; do
    seeds=fuzz/corpus/${target%_fuzz}
    work=fuzz/corpus-work/${target%_fuzz}
    mkdir -p "$work"
    echo "-- $target for ${seconds}s"
    if ! ASAN_OPTIONS=detect_leaks=1 "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$work" "$seeds" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "$target failed" >&2
        exit 1
    fi
    grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done)' "$log" || true
done
