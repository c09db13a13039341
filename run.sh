#!/usr/bin/env bash
# Builds the control panel and starts it (with the simulated device unless a
# driver package's device library is installed).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default

program=build/default/bin/TavikControlPanel
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: set DISPLAY (or run under Xvfb) to start the control panel." >&2
  exit 1
fi
exec "$program" "$@"
