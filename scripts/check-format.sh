#!/usr/bin/env bash
# Fails when a C++ source differs from what .clang-format makes of it, and names the files.
# `clang-format -i <file>` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/setup.sh

need_packages clang-format
mapfile -t sources < <(find core install hub ui app prices auction reports planners helper tests fuzz bench \
    \( -name '*.cpp' -o -name '*.h' \) -type f 2>/dev/null | sort)
drifting=()
for file in "${sources[@]}"; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        drifting+=("$file")
    fi
done
if [ ${#drifting[@]} -gt 0 ]; then
    echo "These files are not formatted as .clang-format says (clang-format -i mends them):" >&2
    printf '  %s\n' "${drifting[@]}" >&2
    exit 1
fi
echo "Formatting: ${#sources[@]} files as .clang-format says."
