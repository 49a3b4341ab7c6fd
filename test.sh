#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if [ ! -f build-tests/build.ninja ]; then
    cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=ON
fi
cmake --build build-tests
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-tests --output-on-failure -j "$(nproc)"
