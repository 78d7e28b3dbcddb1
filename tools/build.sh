#!/bin/bash
# Configures and builds KAVO with CMake and Ninja into $KAVO_BUILD_DIR
# (default build/): the targets named as arguments, or everything without
# any. Prints the build directory on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KAVO_BUILD_DIR:-build}
case "$build" in /*) ;; *) build=$root/$build ;; esac
if [ ! -f "$build/build.ninja" ]; then
  timeout 300 cmake -G Ninja -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release >&2
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
timeout 1200 cmake --build "$build" "${targets[@]}" >&2
echo "$build"
