#!/usr/bin/env bash
# Builds and runs every test: the formatting gate, the debug build, then the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

echo "== formatting =="
scripts/check-format.sh

for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The PipeWire library reports from its own loop into the engine's lock: ThreadSanitizer over just
# its tests (a few minutes of building).
echo "== tsan (PipeWire device) =="
cmake --preset tsan
cmake --build --preset tsan --target pipewire_tests
ctest --test-dir build/tsan -R '^PipeWire' --output-on-failure --no-tests=error
