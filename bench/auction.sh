#!/usr/bin/env bash
# The auction desk's market sync over one house summary of 100,000 items and five neighbour
# summaries of the same size, with the region's catalogue (100,000 items), house list and one item
# history (bench/auction_sync.cpp):
#   fresh  a forced sync that finds everything fresh in the cache (the server answers 304 to the
#          house list, the only question asked);
#   parse  a forced sync into an empty data folder: every document asked, read, checked and kept;
#   read   the same documents read once with the document readers alone, each text read as the
#          price client reads its kept files.
# Each is run RUNS times (5 at least) as a whole process, the three taking turns; the script prints
# the medians of the work's own time, of the whole process's time and of its peak resident memory,
# then the ratios the targets speak of: fresh / read time (target <= 1.3) and peak memory /
# documents' text size (target < 2).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build="${BUILD:-$root/build-bench}"
runs=${RUNS:-7}
if [ "$runs" -lt 5 ]; then runs=5; fi

. "$root/scripts/lib/setup.sh"
need_build_tools
need_packages time

# Release without the library's own checks: the figures are for the program as shipped.
cmake -S "$root" -B "$build" -G Ninja -DCORVANE_BENCH=ON -DCMAKE_BUILD_TYPE=Release \
    -DCORVANE_LIB_ASSERTIONS=OFF -DCORVANE_TESTS=OFF -DCORVANE_GUI=OFF -DCORVANE_SANITIZE=OFF -DCORVANE_FUZZ=OFF >/dev/null
cmake --build "$build" --target auction_sync -j "${JOBS:-3}"
bench="$build/bench/auction_sync"

work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-auction-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
text_bytes=$("$bench" prepare "$work" | sed -n 's/.*text_bytes=\([0-9]*\).*/\1/p')
"$bench" parse "$work" >/dev/null  # the cache the fresh runs read

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# The modes take turns, so that a change of the shared machine's load weighs on every mode alike,
# and each round starts one mode later, so that each follows each of the others as often (a run
# right after a parse, which frees 400 MB and leaves 240 MB to write back, is slower); dirty pages
# are written back before every run. Each parse leaves the cache the next fresh run reads.
declare -A work_s proc_s rss
modes=(read fresh parse)
for round in $(seq 0 $((runs - 1))); do
    for step in 0 1 2; do
        mode=${modes[$(((round + step) % 3))]}
        out="$work/time.txt"
        sync
        line=$(/usr/bin/time -f '%e %M' -o "$out" "$bench" "$mode" "$work")
        work_s[$mode]+="$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$line") "
        proc_s[$mode]+="$(cut -d' ' -f1 "$out") "
        rss[$mode]+="$(cut -d' ' -f2 "$out") "
    done
done
# Per mode: "<work s> <process s> <peak KiB>" medians.
medians() { echo "$(tr ' ' '\n' <<<"${work_s[$1]}" | grep . | median) $(tr ' ' '\n' <<<"${proc_s[$1]}" | grep . | median) $(tr ' ' '\n' <<<"${rss[$1]}" | grep . | median)"; }

read -r read_w read_p read_m <<<"$(medians read)"
read -r fresh_w fresh_p fresh_m <<<"$(medians fresh)"
read -r parse_w parse_p parse_m <<<"$(medians parse)"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
text_kib=$((text_bytes / 1024))
echo "documents' text: $text_bytes bytes ($text_kib KiB); medians of $runs runs"
printf '%-8s %10s %12s %14s %12s\n' "" "work s" "process s" "peak RSS KiB" "RSS / text"
for row in "read $read_w $read_p $read_m" "fresh $fresh_w $fresh_p $fresh_m" "parse $parse_w $parse_p $parse_m"; do
    set -- $row
    printf '%-8s %10.4f %12.2f %14s %12s\n' "$1" "$2" "$3" "$4" "$(ratio "$4" "$text_kib")"
done
echo "fresh / read: work $(ratio "$fresh_w" "$read_w"), process $(ratio "$fresh_p" "$read_p") (target <= 1.3)"
echo "parse / read: work $(ratio "$parse_w" "$read_w"), process $(ratio "$parse_p" "$read_p")"
