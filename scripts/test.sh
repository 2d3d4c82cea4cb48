#!/usr/bin/env bash
# Builds and runs every test: a check that the sources are formatted, the normal build (with the
# standard library's own checks), the tests without a window again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of each fuzz target. Installs what is missing first.
# A second run re-uses the builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/setup.sh

need_build_tools
need_qt
need_packages libgtest-dev libgmock-dev locales clang-14 libclang-rt-14-dev desktop-file-utils
# The network adapters' tests make their certificates with the openssl command; Qt's TLS backend
# itself comes with libqt6network6 (its OpenSSL plugin, which loads libssl3 when a program starts TLS).
need_packages openssl libssl3
# The end-to-end run of the program: a test X server and the X library its small X client uses.
need_packages xvfb xauth libxcb1-dev
# The Lua reader's numbers are checked against lua5.1, run as a separate program, never linked.
need_packages lua5.1
# The tray's tests run in an X server of their own with Debian's tray host in it.
need_packages trayer
need_locale_source de_DE
private_runtime_dir
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Formatting"
scripts/check-format.sh

echo "== Normal build and tests"
# No debug information in the test builds: it costs a third of the compile time on a small machine.
# Every option this build relies on is set here: a build folder keeps the cache of whoever
# configured it last.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCORVANE_TESTS=ON -DCORVANE_GUI=ON -DCORVANE_LIB_ASSERTIONS=ON -DCORVANE_SANITIZE=OFF -DCORVANE_FUZZ=OFF \
    -DCORVANE_BENCH=OFF >/dev/null
cmake --build build -j "$jobs"
# A build without tests must fail here, not pass with "No tests were found".
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

echo "== Tests without a window, under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DCORVANE_TESTS=ON -DCORVANE_GUI=OFF -DCORVANE_LIB_ASSERTIONS=ON -DCORVANE_SANITIZE=ON -DCORVANE_FUZZ=OFF \
    -DCORVANE_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

echo "== Short fuzz runs"
scripts/fuzz.sh "${CORVANE_FUZZ_SECONDS:-30}"
