#!/usr/bin/env bash
# Builds everything (the benchmarks included) and runs every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
start=$(date +%s)
build="${MIR_BUILD_DIR:-$root/build}"
# The build's own steps are told apart from the sanitizer folder's by the lines ninja adds to its log.
ninja_log="$build/.ninja_log"
log_od=0
if [ -f "$ninja_log" ]; then log_od=$(wc -l < "$ninja_log"); fi
bash "$root/scripts/build.sh"
built=$(date +%s)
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
przebieg="$build/Testing/Temporary/ostatni_przebieg.txt"
ctest --output-on-failure -j "$jobs" --timeout 300 --resource-spec-file "$build/ekrany.json" "$@" 2>&1 \
  | tee "$przebieg" || status=$?
done_=$(date +%s)
echo "Build: $((built - start)) s, tests: $((done_ - built)) s (wall clock, $cores cores, $jobs at once)"
# The two folders build and test side by side, so their shares are summed step and test times, not wall clock.
kroki=$(awk -F'\t' -v od="$log_od" 'NR > od && !/^#/ && NF >= 4 {
    t = ($2 - $1) / 1000; if ($4 ~ /(^|\/)asan\//) a += t; else o += t }
  END { printf "%.0f s ordinary, %.0f s the sanitizer folder", o, a }' "$ninja_log" 2>/dev/null || true)
testy=$(awk 'match($0, /Test +#[0-9]+: [^ ]+/) && / sec *$/ {
    n = substr($0, RSTART, RLENGTH); sub(/.*: /, "", n); t = $(NF - 1)
    if (n ~ /^asan\./) a += t; else o += t }
  END { printf "%.0f s ordinary, %.0f s the sanitizer folder", o, a }' "$przebieg" 2>/dev/null || true)
echo "Summed times of the steps: build $kroki; tests $testy"
exit $status
