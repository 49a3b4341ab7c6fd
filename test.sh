#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless: once in the
# release build, once more with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, in build-sanitize), where the fuzz targets also run for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

if [ ! -f build-tests/build.ninja ]; then
    cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=ON
fi
cmake --build build-tests
ctest --test-dir build-tests --output-on-failure -j "$jobs"
# The user guide's pictures are taken from the program's windows while the
# sanitizer build runs; beside the tests a second build of build-tests could
# race the package test's own.
cmake --build build-tests --target user_guide >build-tests/user_guide.log 2>&1 &
guide=$!

if [ ! -f build-sanitize/build.ninja ]; then
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELMORA_BUILD_TESTS=ON \
          -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_PROJECT_INCLUDE="$PWD/cmake/Sanitizers.cmake"
fi
# Only what the tests run: the program folder is the release build's. The list is
# read after a configure, so a test added since the last run is built too; tests
# labelled helper (starting and stopping the private marks server) build nothing,
# and the listing leaves out what fixtures would bring in.
cmake build-sanitize >/dev/null
mapfile -t tests < <(ctest --test-dir build-sanitize -N -LE '^helper$' -FA '.*' | awk '/Test +#/ { print $3 }')
cmake --build build-sanitize --target "${tests[@]}"
# Any report fails its test. Chromium inside the web engine frees with
# mismatched sizes, so that one check is off; leaks kept by system libraries
# are listed in the suppressions. LLVM 14 crashes scanning glibc's dynamic
# thread-local storage, so the leak check leaves it out.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:new_delete_type_mismatch=0
export LSAN_OPTIONS="suppressions=$PWD/tests/hardening/sanitizer-leaks.supp:use_tls=0:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
if ! wait "$guide"; then
    cat build-tests/user_guide.log
    exit 1
fi
