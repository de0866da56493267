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
# Most tests spend much of their time waiting (servers, X servers, timers), so a small machine runs more of them
# at once than it has cores.
cores=$(nproc)
jobs=$(( cores < 4 ? 4 : cores ))
# The walks of the real program take a display slot each, two slots: a walk types and clicks against time
# limits, and more of them at once lose keys even on eight cores.
ekrany=2
printf '{"version":{"major":1,"minor":0},"local":[{"ekran":[%s]}]}\n' \
  "$(seq -s, -f '{"id":"%g","slots":1}' 1 "$ekrany")" > "$build/ekrany.json"
# CTest starts the tests that took longest first once it knows their times; a new build folder does not know
# them yet, and the long walks of the program would start last and run alone at the end. It gets the times of a
# full run (every test of five seconds or more); the runs after keep their own.
koszty="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$koszty" ]; then
  mkdir -p "$(dirname "$koszty")"
  cp "$root/tests/czasy_testow.txt" "$koszty"
fi
ctest --output-on-failure -j "$jobs" --timeout 300 --resource-spec-file "$build/ekrany.json" "$@" || status=$?
done_=$(date +%s)
echo "Build: $((built - start)) s, tests: $((done_ - built)) s (wall clock, $cores cores, $jobs at once)"
exit $status
