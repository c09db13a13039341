#!/usr/bin/env bash
# The layer check passes on the repository and fails, naming file and line, on a planted
# upward include or a windowing/drawing library's header outside its back-end; an include of a
# lower layer and a library's export header stay allowed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
check="$repo/scripts/check-layers.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$repo"

mkdir -p "$scratch/framework/notification" "$scratch/framework/controlbase" "$scratch/app/engine"
cat > "$scratch/framework/notification/Allowed.h" <<'SOURCE'
#include "framework/utilities/StringT.h"
#include <vector>
SOURCE
cat > "$scratch/app/engine/Adapter.cpp" <<'SOURCE'
#include "libs/deviceinterface/DeviceInterface.h"
#include "framework/notification/Allowed.h"
SOURCE
"$check" "$scratch"

cat > "$scratch/framework/notification/Upward.cpp" <<'SOURCE'
#include "framework/notification/Allowed.h"

#include "framework/controlbase/LControlDescriptor.h"
SOURCE
if "$check" "$scratch" 2> "$scratch/report"; then
  echo "an upward include passed the check" >&2
  exit 1
fi
grep -q 'framework/notification/Upward.cpp:3: framework/notification may not include "framework/controlbase/LControlDescriptor.h"' \
  "$scratch/report" || { cat "$scratch/report" >&2; exit 1; }

rm "$scratch/framework/notification/Upward.cpp"
echo '#include "app/engine/LDevice.h"' > "$scratch/framework/controlbase/Application.h"
if "$check" "$scratch" 2> /dev/null; then
  echo "a framework file including the application passed the check" >&2
  exit 1
fi
rm "$scratch/framework/controlbase/Application.h"
mkdir -p "$scratch/framework/platform"
printf '#include <SDL.h>\n#include <cstdio>\n' > "$scratch/framework/platform/Window.cpp"
"$check" "$scratch"
printf '#include <vector>\n#include <cairo.h>\n' > "$scratch/framework/controlbase/Drawing.cpp"
if "$check" "$scratch" 2> "$scratch/report"; then
  echo "Cairo outside the 2D back-end passed the check" >&2
  exit 1
fi
grep -q 'framework/controlbase/Drawing.cpp:2: only its own back-end may include <cairo.h>' "$scratch/report" ||
  { cat "$scratch/report" >&2; exit 1; }
echo "layer check: ok"
