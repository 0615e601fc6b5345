#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test;
# with VZ_SANITIZE=1, in build-asan under the address and undefined-behaviour
# sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build
options=()
if [ "${VZ_SANITIZE:-0}" = 1 ]; then
  build=build-asan
  options=(-DVZ_SANITIZE=ON)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
