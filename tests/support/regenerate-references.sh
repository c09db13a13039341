#!/bin/sh
# Rewrites the reference images of the render tests (renderer and control base) from the current
# code, for review by eye before they are committed.
# Usage: regenerate-references.sh [build folder]   (default: build/default)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/default"}
for suite in renderer_tests controlbase_tests; do
  cmake --build "$build" --target "$suite"
  (cd "$build/bin" && ORVO_UPDATE_REFERENCES=1 "$build/bin/$suite" --gtest_filter='*Reference*')
done
echo "References rewritten; review them before committing:"
git -C "$root" status --short -- 'tests/*.png'
