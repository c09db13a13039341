#!/usr/bin/env bash
# Plays random sequences of a person's and the device's steps against the real panel for as long
# as asked, one seed after another, and stops at the first run whose window told an untruth (its
# output holds the shrunk sequence and the seed to replay it).
#   scripts/model-test.sh [minutes (20)] [steps per run (300)] [first seed (random)]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-20}
steps=${2:-300}
first=${3:-$((RANDOM * 32768 + RANDOM))}
cmake --preset default >/dev/null
cmake --build --preset default --target app_model_tests TavikControlPanel tavik-devicesim >/dev/null
end=$((SECONDS + minutes * 60))
seed=$first
runs=0
while [ "$SECONDS" -lt "$end" ]; do
  if ! ORVO_MODEL_SEED=$seed ORVO_MODEL_STEPS=$steps build/default/bin/app_model_tests \
    --gtest_filter='Seeds/PanelModelTest.*/Seed1' >"build/default/model-test-$seed.log" 2>&1; then
    cat "build/default/model-test-$seed.log"
    echo "seed $seed failed after $runs clean runs" >&2
    exit 1
  fi
  rm -f "build/default/model-test-$seed.log"
  runs=$((runs + 1))
  seed=$((seed + 1))
done
echo "$runs runs of $steps steps ($((runs * steps)) steps), seeds $first to $((seed - 1)): the window told the truth after every step"
