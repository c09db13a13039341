#!/usr/bin/env bash
# The running control panel against its simulated device: a rate pinned in the simulator until
# the window shows it, and a pick in the rate box until the device holds it (see
# bench/PanelLatency.cpp). ORVO_BIN overrides the folder the programs are taken from.
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${ORVO_BIN:-build/release/bin}/PanelLatency"
