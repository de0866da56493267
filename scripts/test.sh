#!/usr/bin/env bash
# Builds everything (the benchmarks included) and runs every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
start=$(date +%s)
bash "$root/scripts/build.sh"
built=$(date +%s)
build="${MIR_BUILD_DIR:-$root/build}"
cd "$build"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@" || status=$?
done_=$(date +%s)
echo "Build: $((built - start)) s, tests: $((done_ - built)) s (wall clock, $(nproc) cores)"
exit $status
