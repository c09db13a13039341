#!/usr/bin/env bash
# Builds the control panel and starts it (with the simulated device unless a driver package's
# device library is installed). Ends with the program's own exit status.
set -euo pipefail
cd "$(dirname "$0")"

no_display() {
  echo "No display: $1. Set DISPLAY (or WAYLAND_DISPLAY), or run under Xvfb, to start the control panel." >&2
  exit 1
}
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || no_display "neither DISPLAY nor WAYLAND_DISPLAY is set"

scripts/setup.sh run

if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  socket=$WAYLAND_DISPLAY
  [[ $socket == /* ]] || socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket"
  [ -S "$socket" ] || [ -n "${DISPLAY:-}" ] || no_display "no Wayland compositor at $socket"
fi
if [ -z "${WAYLAND_DISPLAY:-}" ] || [ ! -S "${socket:-}" ]; then
  xdpyinfo >/dev/null 2>&1 || no_display "the X server at DISPLAY=$DISPLAY does not answer"
fi

cmake --preset default >/dev/null
cmake --build --preset default --target TavikControlPanel IniFileManager deviceinterface tavik-devicesim
exec build/default/bin/TavikControlPanel "$@"
