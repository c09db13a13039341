#!/bin/sh
# Rewrites the renderer's reference images from the current code, for review by eye before they
# are committed. Usage: regenerate-references.sh <build folder>   (default: build/default)
set -eu
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build=${1:-"$root/build/default"}
cmake --build "$build" --target renderer_tests
cd "$build/bin"
ORVO_UPDATE_REFERENCES=1 "$build/bin/renderer_tests" --gtest_filter='*Reference*'
echo "References rewritten in $root/tests/framework/renderer/reference; review them before committing."
