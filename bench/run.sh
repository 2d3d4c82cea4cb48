#!/usr/bin/env bash
# Builds the benchmarks in build-bench/, then measures in one run:
#   1. read_saved_file against lua5.1 loading the same generated SavedVariables file, as whole
#      processes (time and peak memory), with the ratios ours / lua5.1;
#   2. lw::parse_json against QJsonDocument::fromJson (json_bench);
#   3. opening and checking every entry of a generated release zip (zip_check) against
#      `unzip -tq` on the same file;
#   4. reading a generated 48 MiB house summary into its rows (summary_bench) against
#      QJsonDocument::fromJson of the same text: the speed-up and the peak memory ratio.
#   5. the window benchmarks of window.sh (WINDOW=0 skips them): start-up to the first painted
#      window against a bare Qt window, and opening a large saved file on the Saved data page.
#
# Settings from the environment: SIZE_MB (10), LARGE_MB (60; 0 skips the large-file load check),
# SEED (1), RUNS (10 timed runs per command), RSS_RUNS (7), JSON_MB (50), JSON_RUNS (7),
# CALLGRIND (1; 0 skips the instruction counts), ZIP_ENTRIES (1000), ZIP_MB (5), ZIP_RUNS (30),
# SUMMARY_MB (48), SUMMARY_RUNS (7).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
data="$build/bench-data"

size_mb=${SIZE_MB:-10}
large_mb=${LARGE_MB:-60}
seed=${SEED:-1}
runs=${RUNS:-10}
rss_runs=${RSS_RUNS:-7}
json_mb=${JSON_MB:-50}
json_runs=${JSON_RUNS:-7}

# --- what the run needs -------------------------------------------------------------------
. "$root/scripts/lib/setup.sh"
need_build_tools
need_packages lua5.1 hyperfine time qt6-base-dev qt6-base-dev-tools valgrind libsodium-dev unzip

# --- build --------------------------------------------------------------------------------
# Release without the library's own checks: the figures are for the program as shipped.
cmake -S "$root" -B "$build" -G Ninja -DCORVANE_BENCH=ON -DCMAKE_BUILD_TYPE=Release \
    -DCORVANE_LIB_ASSERTIONS=OFF -DCORVANE_TESTS=OFF -DCORVANE_GUI=ON -DCORVANE_SANITIZE=OFF -DCORVANE_FUZZ=OFF >/dev/null
cmake --build "$build" --target gen_saved_vars read_saved_file gen_release_zip zip_check
# json_bench exists only once the JSON reader and Qt are there (see CMakeLists.txt).
# The target list is read whole before it is searched: with `ninja ... | grep -q` under pipefail,
# grep's early exit can kill ninja with SIGPIPE and a built target looks missing.
built_targets=$(ninja -C "$build" -t targets all)
has_target() { grep -q "^$1:" <<<"$built_targets"; }
json_built=0
if has_target json_bench; then
    cmake --build "$build" --target json_bench
    json_built=1
fi

gen="$build/bench/gen_saved_vars"
reader="$build/bench/read_saved_file"
mkdir -p "$data"
file="$data/saved_${size_mb}mb_seed${seed}.lua"
"$gen" "$file" "$size_mb" "$seed"

# Median of numbers, one a line.
median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN {print (r <= t) ? "met" : "MISSED"}'; }

lua_cmd=(lua5.1 -e "dofile(\"$file\")")
our_cmd=("$reader" "$file")

echo
echo "== machine: $(nproc) cores, $(uname -r); file $(stat -c %s "$file") bytes"
echo "== both readers must accept the file"
"${lua_cmd[@]}" || { echo "lua5.1 could not load $file"; exit 1; }
"${our_cmd[@]}"

# --- time ---------------------------------------------------------------------------------
echo
echo "== time of the whole process (hyperfine, $runs runs after 2 warm-ups)"
csv="$data/time.csv"
# -N: no shell in between, so the figures are the programs' own.
hyperfine -N --warmup 2 --runs "$runs" --export-csv "$csv" \
    "$reader $file" "lua5.1 -e 'dofile(\"$file\")'"
our_median=$(awk -F, 'NR == 2 {print $4}' "$csv")
lua_median=$(awk -F, 'NR == 3 {print $4}' "$csv")
our_mean=$(awk -F, 'NR == 2 {print $2}' "$csv")
lua_mean=$(awk -F, 'NR == 3 {print $2}' "$csv")

# --- peak memory --------------------------------------------------------------------------
echo "== peak RSS (/usr/bin/time -f '%e %M', median of $rss_runs runs)"
peak_of() {
    local out i
    out=$(mktemp)
    for ((i = 0; i < rss_runs; ++i)); do
        /usr/bin/time -f '%e %M' -o "$out" "$@" >/dev/null
        awk '{print $2}' "$out"
    done | median
    rm -f "$out"
}
our_rss=$(peak_of "${our_cmd[@]}")
lua_rss=$(peak_of "${lua_cmd[@]}")

time_ratio=$(ratio "$our_median" "$lua_median")
rss_ratio=$(ratio "$our_rss" "$lua_rss")
echo
echo "== Lua text, ${size_mb} MiB file"
printf '%-18s %10s %10s %14s\n' "" "median s" "mean s" "peak RSS KiB"
printf '%-18s %10.4f %10.4f %14s\n' read_saved_file "$our_median" "$our_mean" "$our_rss"
printf '%-18s %10.4f %10.4f %14s\n' lua5.1 "$lua_median" "$lua_mean" "$lua_rss"
echo "time ratio (ours / lua5.1):        $time_ratio  (target <= 0.25: $(verdict "$time_ratio" 0.25))"
echo "peak memory ratio (ours / lua5.1): $rss_ratio  (target <= 1.0: $(verdict "$rss_ratio" 1.0))"
echo
echo "== where the time and memory go (read_saved_file --analyze)"
"$reader" --analyze "$file"

# --- instruction counts -------------------------------------------------------------------
# Wall time on a shared or 2-core machine swings by tens of percent; callgrind's counts repeat
# exactly and show whether a change helped.
if [[ ${CALLGRIND:-1} != 0 ]] && command -v valgrind >/dev/null; then
    echo
    echo "== instructions (valgrind --tool=callgrind; CALLGRIND=0 skips)"
    count_of() {
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
            awk '/Collected :/ {print $NF}'
    }
    our_ir=$(count_of "${our_cmd[@]}")
    lua_ir=$(count_of "${lua_cmd[@]}")
    echo "read_saved_file $our_ir, lua5.1 $lua_ir, ratio $(ratio "$our_ir" "$lua_ir")"
fi

# --- a large file -------------------------------------------------------------------------
if [[ $large_mb != 0 ]]; then
    large="$data/saved_${large_mb}mb_seed${seed}.lua"
    "$gen" "$large" "$large_mb" "$seed"
    echo
    echo "== ${large_mb} MiB file: lua5.1, then ours (time and peak RSS of one run each)"
    /usr/bin/time -f 'lua5.1          %e s %M KiB' lua5.1 -e "dofile(\"$large\")" || echo "lua5.1 could not load it"
    /usr/bin/time -f 'read_saved_file %e s %M KiB' "$reader" "$large" || echo "(read_saved_file refused it)"
    rm -f "$large"
fi

# --- JSON ---------------------------------------------------------------------------------
echo
if ((json_built)); then
    echo "== JSON: lw::parse_json against QJsonDocument::fromJson (${json_mb} MiB, $json_runs runs each)"
    "$build/bench/json_bench" "$json_mb" "$json_runs" "$seed"
else
    echo "== JSON: json_bench was not built (core/json not there yet, or Qt6 Core missing)"
fi

echo
if has_target crypto_bench; then
    cmake --build "$build" --target crypto_bench
    echo "== digests and signature check against libsodium"
    "$build/bench/crypto_bench" "${CRYPTO_MB:-100}"
else
    echo "== crypto_bench was not built (libsodium-dev missing)"
fi

# --- zip ----------------------------------------------------------------------------------
zip_entries=${ZIP_ENTRIES:-1000}
zip_mb=${ZIP_MB:-5}
zip_runs=${ZIP_RUNS:-30}
zip="$data/release_${zip_entries}_${zip_mb}mb_seed${seed}.zip"
echo
echo "== zip: zip_check against unzip -tq ($zip_entries entries, about $zip_mb MiB, $zip_runs runs each)"
"$build/bench/gen_release_zip" "$zip" "$zip_entries" "$zip_mb" "$seed"
echo "both must find every entry good"
"$build/bench/zip_check" "$zip"
unzip -tq "$zip"
zip_csv="$data/zip-time.csv"
hyperfine -N --warmup 3 --runs "$zip_runs" --export-csv "$zip_csv" \
    "$build/bench/zip_check $zip" "unzip -tq $zip"
zip_ours=$(awk -F, 'NR == 2 {print $4}' "$zip_csv")
zip_peer=$(awk -F, 'NR == 3 {print $4}' "$zip_csv")
zip_ratio=$(ratio "$zip_ours" "$zip_peer")
printf '%-18s %10.4f median s\n' zip_check "$zip_ours"
printf '%-18s %10.4f median s\n' "unzip -tq" "$zip_peer"
echo "time ratio (ours / unzip -tq): $zip_ratio  (target <= 1.0: $(verdict "$zip_ratio" 1.0))"
if [[ ${CALLGRIND:-1} != 0 ]] && command -v valgrind >/dev/null; then
    zip_ir=$(count_of "$build/bench/zip_check" "$zip")
    unzip_ir=$(count_of unzip -tq "$zip")
    echo "instructions: zip_check $zip_ir, unzip -tq $unzip_ir, ratio $(ratio "$zip_ir" "$unzip_ir")"
fi

# --- house summary ------------------------------------------------------------------------
summary_mb=${SUMMARY_MB:-48}
summary_runs=${SUMMARY_RUNS:-7}
echo
if has_target summary_bench; then
    cmake --build "$build" --target gen_house_summary summary_bench
    summary="$data/summary_${summary_mb}mb_seed${seed}.json"
    "$build/bench/gen_house_summary" "$summary" "$summary_mb" "$seed"
    echo "== house summary: parse_house_summary against QJsonDocument::fromJson ($summary_runs runs each)"
    "$build/bench/summary_bench" both "$summary" "$summary_runs"
    # Each reader's peak in a process of its own: the text, the result and the process.
    summary_ours=$(peak_of "$build/bench/summary_bench" ours "$summary")
    summary_qt=$(peak_of "$build/bench/summary_bench" qt "$summary")
    summary_ratio=$(ratio "$summary_ours" "$summary_qt")
    echo "peak RSS (median of $rss_runs runs): ours $summary_ours KiB, Qt $summary_qt KiB"
    echo "peak memory ratio (ours / Qt): $summary_ratio  (target < 0.5: $(awk -v r="$summary_ratio" 'BEGIN {print (r < 0.5) ? "met" : "MISSED"}'))"
else
    echo "== house summary: summary_bench was not built (Qt6 Core missing)"
fi

# --- the window ---------------------------------------------------------------------------
if [[ ${WINDOW:-1} != 0 ]]; then
    echo
    "$here/window.sh"
fi
