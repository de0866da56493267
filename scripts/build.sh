#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache when present). Extra arguments go to ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="${MIR_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${MIR_BUILD_TYPE:-RelWithDebInfo}"
fi
# Qt's moc step can miss headers that appeared since the last build; when the set of
# source files changed, make it look at every target again.
lista=$(cd "$root" && find src tests tools -name '*.h' -o -name '*.cpp' 2>/dev/null | sort | md5sum | cut -d' ' -f1)
if [ "$(cat "$build/.pliki" 2>/dev/null)" != "$lista" ]; then
  find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  echo "$lista" > "$build/.pliki"
fi
jobs=$(nproc)
cmake --build "$build" -j "$jobs" -- "$@"
