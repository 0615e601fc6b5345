#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: in
# build, then in build-asan under the address and undefined-behaviour
# sanitizers, so that a fault only the sanitizers see fails the run too.
# VZ_SANITIZE=0 runs the plain build alone, VZ_SANITIZE=1 the sanitizer
# build alone.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${VZ_SANITIZE:-}" in
  "") builds=(build build-asan) ;;
  0) builds=(build) ;;
  1) builds=(build-asan) ;;
  *) echo "VZ_SANITIZE must be 0, 1 or unset, not \"$VZ_SANITIZE\"" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh
failed=()
for build in "${builds[@]}"; do
  options=()
  if [ "$build" = build-asan ]; then
    options=(-DVZ_SANITIZE=ON)
  fi
  echo "== $build"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
  cmake --build "$build" -j"$(nproc)"
  # Both builds are tested even when the first fails; the run fails if either does.
  (cd "$build" && ctest --output-on-failure -j"$(nproc)") || failed+=("$build")
done
if ((${#failed[@]})); then
  echo "Tests failed in: ${failed[*]}" >&2
  exit 1
fi
