#!/bin/sh
# Rewrites the expected control-tree dumps from the current code, for review before they are
# committed. Usage: regenerate-dumps.sh [build folder] [test name regex]
#   (defaults: build/default, every test)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/default"}
filter=${2:-.}
cmake --build "$build"
ORVO_UPDATE_DUMPS=1 ctest --test-dir "$build" --output-on-failure -R "$filter"
echo "Expected dumps rewritten; review them before committing:"
git -C "$root" status --short -- 'tests/*.dump'
