#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs every test: once as released, with the web
# page in Chromium, once more with AddressSanitizer and UndefinedBehaviorSanitizer, where any
# report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# Every file states its licence (.reuse/dep5), and the sources keep the project's format.
reuse lint
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
page=$PWD/build-web/Trevalon.html
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVALON_WERROR=ON \
    -DTREVALON_WEB_PAGE="$page"
cmake --build build
# The web page, from the same sources with the WebAssembly toolchain; it takes its pictures and
# manual from the tools of the build above, and the Debian package of that build carries it.
emcmake cmake -S . -B build-web -G Ninja -DTREVALON_WERROR=ON -DTREVALON_HOST_BUILD="$PWD/build"
cmake --build build-web
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
ctest --test-dir build-web --output-on-failure

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVALON_WERROR=ON \
    -DTREVALON_SANITIZE=ON -DTREVALON_WEB_PAGE="$page"
cmake --build build-asan
# Leak detection stays on; the first report of any kind ends the test with an error.
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure
