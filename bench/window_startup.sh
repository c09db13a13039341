#!/usr/bin/env bash
# Start-up and idle cost of the control panel beside the least an SDL2 window program can do:
# BareWindow, one thread waiting on SDL_WaitEventTimeout(33). Both run under one private Xvfb,
# started in turn ORVO_STARTUP_RUNS times each (default 6). Each run measures the time until the
# window is mapped and then, after two seconds of settling, ORVO_IDLE_SECONDS (default 10) of
# idling: the CPU time of all the program's threads, its wakeups (voluntary context switches of
# all its threads, per second), its thread count and the X server's CPU time meanwhile. The medians are
# compared: the panel must map within twice the baseline's time, hold at most twice its memory
# without loading OpenGL, and idle on no more CPU, wakeups and X server time than the baseline.
# ORVO_PROGRAM (the program and its arguments) and ORVO_PROGRAM_TITLE (its window title) measure
# another program instead; ORVO_BIN overrides the folder the programs are taken from.
# ORVO_WITH_OPENGL=1 also starts the panel with "RendererType" 0 (Mesa's software GL) in each
# round and reports it beside the 2D default; the goals stay the 2D default's.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${ORVO_BIN:-build/release/bin}
runs=${ORVO_STARTUP_RUNS:-6}
idle_seconds=${ORVO_IDLE_SECONDS:-10}
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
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
# Nanoseconds on a CPU, summed over the process's threads (first field of schedstat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns}'; }
# Voluntary context switches summed over the process's threads: each is a sleep, so a wakeup.
# Preemptions (the involuntary ones) follow the machine's load, not the program.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
# "thread-id name switches" for each thread.
thread_switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v id="${task##*/}" -v name="$(tr ' ' _ <"$task/comm")" \
      '/^voluntary_ctxt_switches/ {n += $2} END {print id, name, n}' "$task/status"
  done
}
median() { sort -g | awk '{v[NR] = $1} END {printf "%.6f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# run_once <label> <title> <program> [arguments...]: appends one line of figures to $work/<label>.
run_once() {
  local label=$1 title=$2
  shift 2
  local start mapped
  start=$(now_ms)
  "$@" >/dev/null 2>"$work/stderr" &
  program_pid=$!
  mapped=""
  while [ $(($(now_ms) - start)) -lt 30000 ]; do
    if xwininfo -name "$title" 2>/dev/null | grep -q 'IsViewable'; then mapped=$(now_ms); break; fi
    kill -0 "$program_pid" 2>/dev/null || break
  done
  if [ -z "$mapped" ]; then
    local status=0
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" || status=$?
    echo "$label: no window (exit status $status after $(($(now_ms) - start)) ms)" >&2
    cat "$work/stderr" >&2
    return 1
  fi
  sleep 2
  local cpu0 sw0 x0 cpu1 sw1 x1 threads rss gl
  thread_switches "$program_pid" | sort >"$work/threads0"
  cpu0=$(cpu_ns "$program_pid") sw0=$(switches "$program_pid") x0=$(cpu_ns "$xvfb_pid")
  sleep "$idle_seconds"
  cpu1=$(cpu_ns "$program_pid") sw1=$(switches "$program_pid") x1=$(cpu_ns "$xvfb_pid")
  thread_switches "$program_pid" | sort >"$work/threads1"
  threads=$(ls /proc/"$program_pid"/task | wc -l)
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$program_pid/status")
  if grep -q 'libGL\.so\|libGLX' "/proc/$program_pid/maps"; then gl=1; else gl=0; fi
  kill "$program_pid"; wait "$program_pid" 2>/dev/null || true
  program_pid=""
  # mapped ms, CPU %, wakeups/s, threads, X server ms per 10 s, peak RSS kB, OpenGL
  echo "$((mapped - start)) $(echo "($cpu1 - $cpu0) / ($idle_seconds * 10^7)" | bc -l)" \
    "$(echo "($sw1 - $sw0) / $idle_seconds" | bc -l) $threads" \
    "$(echo "($x1 - $x0) / ($idle_seconds * 10^5)" | bc -l) $rss $gl" >>"$work/$label"
  join "$work/threads0" "$work/threads1" |
    awk -v s="$idle_seconds" '{printf "%s %.1f/s  ", $2, ($5 - $3) / s}' >"$work/$label.threads"
}

# column <label> <n>: the median of column n over the runs.
column() { awk -v c="$2" '{print $c}' "$work/$1" | median; }

report() {
  local label=$1
  printf '%-18s mapped %5.0f ms  peak RSS %6.1f MB  idle: CPU %5.3f %%  %5.1f wakeups/s  %.0f threads  X server %5.1f ms/10 s  OpenGL %s\n' \
    "$label" "$(column "$label" 1)" "$(echo "$(column "$label" 6) / 1024" | bc -l)" "$(column "$label" 2)" \
    "$(column "$label" 3)" "$(column "$label" 4)" "$(column "$label" 5)" \
    "$([ "$(echo "$(column "$label" 7) == 0" | bc)" = 1 ] && echo no || echo yes)"
  printf '%-18s wakeups by thread (last run): %s\n' "" "$(cat "$work/$label.threads")"
}

if [ -n "${ORVO_PROGRAM:-}" ]; then
  read -ra program <<<"$ORVO_PROGRAM"
  title=${ORVO_PROGRAM_TITLE:?set ORVO_PROGRAM_TITLE to the window title}
else
  program=("$bin/TavikControlPanel")
  title="Orvo Tavik"
fi
label=$(basename "${program[0]}")
with_gl=""
if [ -n "${ORVO_WITH_OPENGL:-}" ] && [ -z "${ORVO_PROGRAM:-}" ]; then
  # The OpenGL starts read their own settings folder, which asks for renderer kind 0.
  gl_settings="$work/config-gl/Corvane/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}"
  mkdir -p "$gl_settings"
  printf 'RendererType = 0\n' >"$gl_settings/AppSettings.ini"
  with_gl="$label-OpenGL"
fi
# A start that shows no window within 30 s is tried again, at most twice per run; under heavy
# load a start now and then stalls before its window is created, in both programs alike.
run() {
  local attempt
  for attempt in 1 2 3; do
    run_once "$@" && return 0
  done
  return 1
}
# In turn, so that a change in the machine's load falls on both alike.
for _ in $(seq "$runs"); do
  run BareWindow BareWindowBench "$bin/BareWindow" BareWindowBench
  run "$label" "$title" "${program[@]}"
  if [ -n "$with_gl" ]; then
    run "$with_gl" "$title" env XDG_CONFIG_HOME="$work/config-gl" LIBGL_ALWAYS_SOFTWARE=1 "${program[@]}"
  fi
done
echo "medians of $runs runs, $idle_seconds s idle each, one Xvfb:"
report BareWindow
report "$label"
[ -n "$with_gl" ] && report "$with_gl"

# goal <description> <condition for bc>
failed=0
goal() {
  if [ "$(echo "$2" | bc -l)" = 1 ]; then echo "  met:    $1"; else echo "  MISSED: $1"; failed=1; fi
}
for n in 1 2 3 5 6; do
  eval "base_$n=$(column BareWindow "$n")" "ours_$n=$(column "$label" "$n")"
done
goal "mapped within 2x the baseline ($(printf %.0f "$ours_1") ms vs $(printf %.0f "$base_1") ms)" \
  "$ours_1 <= 2 * $base_1"
goal "peak RSS within 2x the baseline ($(printf %.0f "$ours_6") kB vs $(printf %.0f "$base_6") kB)" \
  "$ours_6 <= 2 * $base_6"
goal "OpenGL not loaded on the 2D path" "$(column "$label" 7) == 0"
goal "idle CPU no more than the baseline's ($(printf %.3f "$ours_2") % vs $(printf %.3f "$base_2") %)" \
  "$ours_2 <= $base_2"
goal "idle wakeups no more than the baseline's ($(printf %.1f "$ours_3")/s vs $(printf %.1f "$base_3")/s)" \
  "$ours_3 <= $base_3"
goal "idle X server time no more than the baseline's ($(printf %.1f "$ours_5") vs $(printf %.1f "$base_5") ms/10 s)" \
  "$ours_5 <= $base_5"
exit "$failed"
