#!/bin/bash
# Installs what is missing, builds, and runs every test under Wine.
# The exit code is the test result; the last line is CTest's summary.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh" || exit 1
build=$(bash "$root/tools/build.sh" | tail -n 1) || exit 1
[ -n "$build" ] || exit 1
state=$build/tests/rig-state
# The fixture ends display and wineservers; this catches a CTest that was
# itself stopped.
trap 'bash "$root/tests/rig/cleanup.sh" "$state" >/dev/null 2>&1' EXIT
cd "$build" && timeout -k 30 2100 ctest -j"$(nproc)" --output-on-failure
