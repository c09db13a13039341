#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format 14 makes of it (.clang-format).
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    reformat in place
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
  echo "clang-format-14 is missing: run scripts/setup.sh" >&2
  exit 2
fi
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
# Sources that CMake configures (ProgramVersion.cpp.in) are C++ too; clang-format knows them only
# by the name they are given on standard input.
mapfile -t templates < <(git ls-files '*.cpp.in')
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${sources[@]}"
  for template in "${templates[@]}"; do
    formatted=$("$formatter" --assume-filename="${template%.in}" < "$template")
    printf '%s\n' "$formatted" > "$template"
  done
  exit 0
fi
"$formatter" --dry-run -Werror "${sources[@]}"
status=0
for template in "${templates[@]}"; do
  if ! "$formatter" --assume-filename="${template%.in}" < "$template" | diff -u "$template" - >&2; then
    status=1
  fi
done
exit $status
