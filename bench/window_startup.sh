#!/usr/bin/env bash
# Start-up cost of a window program under a private Xvfb: time until its window is mapped,
# peak resident memory, and CPU used while idle. The bare SDL2 window (BareWindow) is measured
# first as the baseline, then the control panel (TavikControlPanel, window "Corvane"), which must
# map within twice the baseline's time, hold at most twice its memory without loading OpenGL,
# and idle on no more CPU. ORVO_PROGRAM (the program and its arguments) and ORVO_PROGRAM_TITLE
# (its window title) measure another program instead; ORVO_BIN overrides the folder the programs
# are taken from.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${ORVO_BIN:-build/release/bin}
runs=${ORVO_STARTUP_RUNS:-5}
idle_seconds=${ORVO_IDLE_SECONDS:-20}
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A random high display number: low ones collide with servers in other sandboxes.
for _ in $(seq 20); do
  number=$((1000 + RANDOM % 29000))
  Xvfb ":$number" -displayfd 5 -nolisten tcp -screen 0 1280x1024x24 5>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break; sleep 0.05; done
  [ -s "$work/display" ] && break
  xvfb_pid=""
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure <label> <title> <program> [arguments...]
measure() {
  local label=$1 title=$2
  shift 2
  local times=() pid start mapped
  for run in $(seq "$runs"); do
    start=$(now_ms)
    "$@" >/dev/null 2>&1 &
    pid=$!
    mapped=""
    for _ in $(seq 1000); do
      if xwininfo -name "$title" 2>/dev/null | grep -q 'IsViewable'; then mapped=$(now_ms); break; fi
      kill -0 "$pid" 2>/dev/null || break
    done
    if [ -z "$mapped" ]; then echo "$label: no window" >&2; kill "$pid" 2>/dev/null || true; return 1; fi
    times+=($((mapped - start)))
    if [ "$run" -lt "$runs" ]; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  done
  sleep 2
  local before after rss hz
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$pid")
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  if grep -q 'libGL\.so\|libGLX' "/proc/$pid/maps"; then gl=yes; else gl=no; fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
  local sorted median
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  median=$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
  cpu=$(printf "%.2f" "$(echo "($after - $before) * 100 / ($hz * $idle_seconds)" | bc -l)")
  printf '%-18s mapped after %4d ms (median of %d: %s)  peak RSS %6.1f MB  idle CPU %5.2f %%  OpenGL loaded: %s\n' \
    "$label" "$median" "$runs" "$(echo $sorted | tr ' ' ,)" "$(echo "$rss / 1024" | bc -l)" "$cpu" "$gl"
  last_mapped=$median last_rss=$rss last_cpu=$cpu last_gl=$gl
}

# goal <description> <condition for bc>
failed=0
goal() {
  if [ "$(echo "$2" | bc -l)" = 1 ]; then echo "  met:    $1"; else echo "  MISSED: $1"; failed=1; fi
}

measure BareWindow BareWindowBench "$bin/BareWindow" BareWindowBench
base_mapped=$last_mapped base_rss=$last_rss base_cpu=$last_cpu
if [ -n "${ORVO_PROGRAM:-}" ]; then
  read -ra program <<<"$ORVO_PROGRAM"
  title=${ORVO_PROGRAM_TITLE:?set ORVO_PROGRAM_TITLE to the window title}
else
  program=("$bin/TavikControlPanel")
  title=Corvane
fi
measure "$(basename "${program[0]}")" "$title" "${program[@]}"
goal "mapped within 2x the baseline ($last_mapped ms vs $base_mapped ms)" "$last_mapped <= 2 * $base_mapped"
goal "peak RSS within 2x the baseline ($last_rss kB vs $base_rss kB)" "$last_rss <= 2 * $base_rss"
goal "OpenGL not loaded on the 2D path" "$([ "$last_gl" = no ] && echo 1 || echo 0)"
# One clock tick over the measured span is the resolution of /proc's counters.
goal "idle CPU no more than the baseline's (${last_cpu} % vs ${base_cpu} %)" \
  "$last_cpu <= $base_cpu + 100 / ($(getconf CLK_TCK) * $idle_seconds)"
exit "$failed"
