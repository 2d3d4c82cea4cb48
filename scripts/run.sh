#!/usr/bin/env bash
# Builds Corvane Hub and starts it. Installs what is missing first; a second run re-uses the build.
# The program has its own build folder (build-run/), so this command and scripts/test.sh never
# share a cache: each sets every option it relies on.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/setup.sh

need_build_tools
need_qt
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_TESTS=OFF -DCORVANE_GUI=ON \
    -DCORVANE_LIB_ASSERTIONS=ON -DCORVANE_SANITIZE=OFF -DCORVANE_FUZZ=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build build-run -j "$(nproc)"

# Without a display the program says so in one line, and how to start it under Xvfb.
exec build-run/corvane-hub "$@"
