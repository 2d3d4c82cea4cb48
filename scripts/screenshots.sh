#!/usr/bin/env bash
# Screenshots of the window for people to look at: every page under a real X server (Xvfb), at
# the window's first size and again at its minimum size (960x600, "min-" files), and the Install
# page after choosing a release zip. The window runs on a fixture home made in the build folder (a
# Wine prefix with a game folder of both game versions, the suite, saved characters, deaths,
# sessions, two backups and an update in the journal). The PNG files go to build/screenshots/.
# Installs what is missing first; a second run re-uses the build.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/setup.sh
. tests/ui/tools/fixture_env.sh

need_build_tools
need_qt
need_packages libgtest-dev xvfb xauth

# The same options as scripts/test.sh, which shares this build folder.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCORVANE_TESTS=ON -DCORVANE_GUI=ON -DCORVANE_LIB_ASSERTIONS=ON -DCORVANE_SANITIZE=OFF -DCORVANE_FUZZ=OFF \
    -DCORVANE_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target fixture_home window_shots

out=$(pwd)/build/screenshots
tools=$(pwd)/build/tests/ui/tools
work=build/screenshots-home
rm -rf "$work" "$out"
mkdir -p "$work"
fixture_env "$work"
"$tools/fixture_home" "$HOME" --history >"$work/fixture.txt"
zip=$(sed -n 2p "$work/fixture.txt")
xvfb-run -a -s "-screen 0 1280x800x24" "$tools/window_shots" "$out" "$zip"
echo "Screenshots in $out"
