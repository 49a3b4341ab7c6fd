#!/usr/bin/env bash
# Installs what is needed, builds in Release, lays out build/Kelmora/ and starts the reader.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=OFF
fi
cmake --build build
exec build/Kelmora/Kelmora
