#!/usr/bin/env bash
# Builds the benchmarks in build-bench/, then measures in one run:
#   1. read_saved_file against lua5.1 loading the same generated SavedVariables file, as whole
#      processes (time and peak memory), with the ratios ours / lua5.1; then the read and the parse
#      alone (--analyze), and a generated account file through the Hub's account reader
#      (account_read, timed inside fresh processes);
#   2. lw::parse_json against QJsonDocument::fromJson (json_bench);
#   3. opening and checking every entry of a generated release zip (zip_check) against
#      `unzip -tq` on the same file;
#   4. reading a generated 48 MiB house summary into its rows (summary_bench) against
#      QJsonDocument::fromJson of the same text: the speed-up and the peak memory ratio.
#   5. turning the built-in talent text into the talent planner's data (talent_parse), the
#      shipped profession data text into the profession planner's data (prof_data_read),
#      one profession plan from 1 to 300 per profession and strategy over it (prof_plan), a
#      click on the Talent planner page until it has painted again (talent_page, offscreen), the
#      profession planner page driven offscreen (professions_page), and the Muster page over
#      2,000 characters: its making, longest GUI stalls and sorts, and the two planners' and
#      Send to game's stalls when they are chosen over the same files, the Talent planner's
#      first open also with the ACCOUNT_MB account file beside them, Send to game and the
#      Profession planner also with it in both games; then the Muster page over the ACCOUNT_MB
#      account file alone (muster_page);
#   6. the window benchmarks of window.sh (WINDOW=0 skips them): start-up to the first painted
#      window against a bare Qt window, alternating, opening a large saved file on the Saved data
#      page, the window's stalls with a large archive, and the longest stall per page while every
#      page of the navigation is opened in turn, twice, on a large home.
# At the end every ratio and figure of the readers is printed again in one table.
#
# Settings from the environment: SIZE_MB (10), LARGE_MB (60; 0 skips the large-file load check),
# SEED (1), RUNS (10 timed runs per command), RSS_RUNS (7), ACCOUNT_MB (25), JSON_MB (50), JSON_RUNS (7),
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
cmake --build "$build" --target gen_saved_vars read_saved_file account_read gen_release_zip zip_check talent_parse \
    prof_data_read prof_plan talent_page professions_page gen_house_summary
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
# The Muster page's benchmark needs Qt Widgets (CORVANE_GUI, on above).
muster_built=0
if has_target muster_page; then
    cmake --build "$build" --target muster_page
    muster_built=1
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
# -N: no shell in between, so the figures are the programs' own. The third command is ours again
# with glibc's heap on huge pages (a glibc setting, read only from the environment): on virtual
# machines a fresh 4 KiB page costs more than parsing its bytes, and this shows how much of our
# time is the value tree's page faults.
hyperfine -N --warmup 2 --runs "$runs" --export-csv "$csv" \
    "$reader $file" "lua5.1 -e 'dofile(\"$file\")'" "env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 $reader $file"
our_median=$(awk -F, 'NR == 2 {print $4}' "$csv")
lua_median=$(awk -F, 'NR == 3 {print $4}' "$csv")
huge_median=$(awk -F, 'NR == 4 {print $4}' "$csv")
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
huge_ratio=$(ratio "$huge_median" "$lua_median")
rss_ratio=$(ratio "$our_rss" "$lua_rss")
echo
echo "== Lua text, ${size_mb} MiB file"
printf '%-18s %10s %10s %14s\n' "" "median s" "mean s" "peak RSS KiB"
printf '%-18s %10.4f %10.4f %14s\n' read_saved_file "$our_median" "$our_mean" "$our_rss"
printf '%-18s %10.4f %10.4f %14s\n' lua5.1 "$lua_median" "$lua_mean" "$lua_rss"
echo "time ratio (ours / lua5.1):        $time_ratio  (target <= 0.25: $(verdict "$time_ratio" 0.25))"
echo "peak memory ratio (ours / lua5.1): $rss_ratio  (target <= 0.8: $(verdict "$rss_ratio" 0.8))"
echo "for reference, ours with glibc's heap on huge pages / lua5.1: $huge_ratio"
echo
echo "== where the time and memory go (read_saved_file --analyze, median of $rss_runs runs)"
analyze_out="$data/analyze.txt"
: >"$analyze_out"
for ((i = 0; i < rss_runs; ++i)); do
    "$reader" --analyze "$file" >"$data/analyze-one.txt"
    cat "$data/analyze-one.txt" >>"$analyze_out"
done
cat "$data/analyze-one.txt"
# The read and parse speeds are the numbers in brackets on their lines.
speed_of() { grep "^$1 " "$analyze_out" | sed -E 's/.*\(([0-9.]+) MiB\/s.*/\1/' | median; }
read_speed=$(speed_of read)
parse_speed=$(speed_of parse)
echo "median: read $read_speed MiB/s, parse $parse_speed MiB/s (target >= 400 MB/s, that is >= 381 MiB/s: $(awk -v s="$parse_speed" 'BEGIN {print (s >= 381) ? "met" : "MISSED"}'))"

# --- an account file through the Hub's own reader ----------------------------------------
account_mb=${ACCOUNT_MB:-25}
account="$data/account_${account_mb}mb_seed${seed}.lua"
"$gen" "$account" "$account_mb" "$seed" account
echo
echo "== ${account_mb} MiB account file through the Hub's account reader (account_read, $runs fresh processes)"
"$build/bench/account_read" "$account"
account_s=$(for ((i = 0; i < runs; ++i)); do "$build/bench/account_read" "$account" | awk '{print $1}'; done | median)
echo "median in the process: $account_s s (target <= 0.1: $(verdict "$account_s" 0.1))"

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
    ir_ratio=$(ratio "$our_ir" "$lua_ir")
    echo "read_saved_file $our_ir, lua5.1 $lua_ir, ratio $ir_ratio"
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
    "$build/bench/json_bench" "$json_mb" "$json_runs" "$seed" | tee "$data/json.txt"
    json_speedup=$(sed -nE 's/^speed-up.*median ([0-9.]+).*/\1/p' "$data/json.txt")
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

# --- the built-in talent text -------------------------------------------------------------
echo
echo "== talent data: the built-in talent lines split and parsed (talent_parse, median of 101 in one process)"
"$build/bench/talent_parse" 101 | tee "$data/talent.txt"
talent_ms=$(sed -nE 's/^median ([0-9.]+) ms.*/\1/p' "$data/talent.txt")

# --- the shipped profession data text ------------------------------------------------------
echo
echo "== profession data: the shipped text read into the planner's data (prof_data_read, median of 101 in one process)"
"$build/bench/prof_data_read" 101 | tee "$data/professions.txt"
profession_ms=$(sed -nE 's/^median ([0-9.]+) ms.*/\1/p' "$data/professions.txt")

# --- the profession planner ---------------------------------------------------------------
echo
echo "== profession plans: 1 to 300, every profession, cheapest and fastest (prof_plan, median of 51 each)"
"$build/bench/prof_plan" 51 | tee "$data/prof_plan.txt"
prof_plan_ms=$(sed -nE 's/^slowest median ([0-9.]+) ms.*/\1/p' "$data/prof_plan.txt")

# --- a click on the Talent planner ---------------------------------------------------------
echo
echo "== talent page: a click on a cell until the page has painted it (talent_page, 2000 clicks offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/talent_page" 2000 | tee "$data/talent_page.txt"
talent_click_median=$(sed -nE 's/^click to repaint: median ([0-9.]+) ms.*/\1/p' "$data/talent_page.txt")
talent_click_worst=$(sed -nE 's/^worst ([0-9.]+) ms.*/\1/p' "$data/talent_page.txt")
# --- the profession planner page ------------------------------------------------------------
echo
echo "== profession planner page: goal and strategy changes, the first plan after a show (professions_page, median of 21 each)"
page_summary="$data/summary_${summary_mb}mb_seed${seed}.json"
[ -f "$page_summary" ] || "$build/bench/gen_house_summary" "$page_summary" "$summary_mb" "$seed"
"$build/bench/professions_page" 21 "$page_summary" | tee "$data/professions_page.txt"
page_change_ms=$(sed -nE 's/^slowest median of a goal or strategy change ([0-9.]+) ms.*/\1/p' "$data/professions_page.txt")
page_show_ms=$(sed -nE 's/^first plan after a show, Classic, [A-Za-z]+: median ([0-9.]+) ms.*/\1/p' "$data/professions_page.txt")
page_kept_ms=$(sed -nE 's/^first plan after a show, kept house summary of [0-9]+ bytes: median ([0-9.]+) ms.*/\1/p' \
    "$data/professions_page.txt")
# --- the Muster page ------------------------------------------------------------------------
if ((muster_built)); then
    echo
    echo "== the Muster page over 2,000 characters in 20 account files (muster_page, offscreen)"
    QT_QPA_PLATFORM=offscreen "$build/bench/muster_page" 2000 20 "$account" 2>/dev/null | tee "$data/muster.txt"
    muster_built_ms=$(sed -nE 's/^built +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    muster_first_ms=$(sed -nE 's/^first fill +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    muster_same_ms=$(sed -nE 's/^nothing changed +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    muster_forced_ms=$(sed -nE 's/^forced refresh +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    muster_sort_ms=$(sed -nE 's/^slowest sort median ([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    talents_shown_ms=$(sed -nE 's/^talent planner chosen \(reload\) +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    talents_first_ms=$(sed -nE 's/^talent planner first open +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    talents_large_ms=$(sed -nE 's/^talent planner first open, [0-9]+ MiB file +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    send_first_ms=$(sed -nE 's/^send to game first open +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    professions_shown_ms=$(sed -nE 's/^profession planner opened +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    send_large_ms=$(sed -nE 's/^send to game first open, [0-9]+ MiB x 2 +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    professions_large_ms=$(sed -nE 's/^profession planner opened, [0-9]+ MiB x 2 +([0-9.]+) ms.*/\1/p' "$data/muster.txt")
    echo
    echo "== the Muster page over the ${account_mb} MiB account file alone (muster_page, offscreen)"
    QT_QPA_PLATFORM=offscreen "$build/bench/muster_page" 0 0 "$account" 2>/dev/null | tee "$data/muster-large.txt"
    muster_large_first_ms=$(sed -nE 's/^first fill +([0-9.]+) ms.*/\1/p' "$data/muster-large.txt")
    muster_large_forced_ms=$(sed -nE 's/^forced refresh +([0-9.]+) ms.*/\1/p' "$data/muster-large.txt")
fi

# --- every reader's figure in one table --------------------------------------------------
echo
echo "== the readers' figures of this run"
printf '%-52s %-12s %s\n' "figure" "this run" "target"
printf '%-52s %-12s %s\n' "Lua text ${size_mb} MiB: time ratio ours / lua5.1" "$time_ratio" "<= 0.25"
printf '%-52s %-12s %s\n' "Lua text: peak memory ratio ours / lua5.1" "$rss_ratio" "<= 0.8"
printf '%-52s %-12s %s\n' "Lua text: instruction ratio ours / lua5.1" "${ir_ratio:-skipped}" "-"
printf '%-52s %-12s %s\n' "Lua text: time ratio, heap on huge pages (reference)" "$huge_ratio" "-"
printf '%-52s %-12s %s\n' "read step alone, MiB/s" "$read_speed" "page cache speed"
printf '%-52s %-12s %s\n' "parse step alone, MiB/s" "$parse_speed" ">= 381 (400 MB/s)"
printf '%-52s %-12s %s\n' "account file ${account_mb} MiB through the Hub, s" "$account_s" "<= 0.1"
printf '%-52s %-12s %s\n' "JSON ${json_mb} MiB: speed-up over QJsonDocument" "${json_speedup:-not built}" ">= 4"
printf '%-52s %-12s %s\n' "zip check: time ratio ours / unzip -tq" "$zip_ratio" "<= 1.0"
printf '%-52s %-12s %s\n' "house summary: peak memory ratio ours / Qt" "${summary_ratio:-not built}" "< 0.5"
printf '%-52s %-12s %s\n' "talent lines split and parsed, median ms" "$talent_ms" "< 2"
printf '%-52s %-12s %s\n' "profession data text read, median ms" "$profession_ms" "< 15"
printf '%-52s %-12s %s\n' "profession plan 1-300, slowest median ms" "$prof_plan_ms" "< 20"
printf '%-52s %-12s %s\n' "talent page click to repaint, median / worst ms" "$talent_click_median / $talent_click_worst" "worst < 16"
printf '%-52s %-12s %s\n' "profession page: goal or strategy change, slowest ms" "$page_change_ms" "< 50"
printf '%-52s %-12s %s\n' "profession page: first plan after a show, ms" "$page_show_ms" "< 100"
printf '%-52s %-12s %s\n' "the same with a ${summary_mb} MiB kept house summary, ms" "$page_kept_ms" "< 100"
printf '%-52s %-12s %s\n' "Muster page made, stall ms" "${muster_built_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Muster page 2,000 characters: first fill stall, ms" "${muster_first_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Muster page: refresh, nothing changed, stall ms" "${muster_same_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Muster page: forced refresh, stall ms" "${muster_forced_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Muster page, ${account_mb} MiB account: first fill stall, ms" "${muster_large_first_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Muster page, ${account_mb} MiB account: forced refresh, ms" "${muster_large_forced_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Muster page: sort by a column, slowest median ms" "${muster_sort_ms:-not built}" "< 30"
printf '%-52s %-12s %s\n' "Talent planner first open, same files: stall ms" "${talents_first_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Talent planner chosen, same files: stall ms" "${talents_shown_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Talent planner first open, ${account_mb} MiB file: stall ms" "${talents_large_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Send to game first open, same files: stall ms" "${send_first_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Profession planner first open, same files: stall ms" "${professions_shown_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Send to game first open, ${account_mb} MiB x 2: stall ms" "${send_large_ms:-not built}" "< 100"
printf '%-52s %-12s %s\n' "Profession planner first open, ${account_mb} MiB x 2: stall ms" "${professions_large_ms:-not built}" "< 100"

# --- the window ---------------------------------------------------------------------------
if [[ ${WINDOW:-1} != 0 ]]; then
    echo
    "$here/window.sh"
fi
