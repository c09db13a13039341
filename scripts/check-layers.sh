#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or a library that stands in
# for the operating system's drawing and windowing outside the one place allowed to call it. Layers may include only
# the folders listed for them below (their own folder always); the device and settings libraries'
# export headers are the contracts between the program and the driver package, open to all.
#   scripts/check-layers.sh [source root]     (default: the repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

foundation="framework/objectbase framework/utilities framework/platform"
below_controls="framework/controlbase framework/renderer framework/notification $foundation"
framework_all="framework/application framework/system framework/controls $below_controls"
contracts="libs/deviceinterface/DeviceInterface.h libs/inifilemanager/IniFileManager.h"
# Header-only pieces the run-time libraries share without linking the framework.
header_only="framework/platform/UniqueFd.h framework/platform/RegularFile.h"

declare -A allowed=(
  [framework/platform]=""
  [framework/objectbase]="$foundation"
  [framework/utilities]="$foundation"
  [framework/notification]="$foundation"
  [framework/renderer]="$foundation"
  [framework/controlbase]="framework/renderer framework/notification $foundation"
  [framework/controls]="$below_controls"
  [framework/system]="framework/controls $below_controls"
  [framework/application]="$framework_all $contracts"
  [app/engine]="framework/notification $foundation $contracts"
  [app/ui]="app/engine $framework_all $contracts"
  [app]="app/ui app/engine resources $framework_all $contracts"
  [libs/deviceinterface]="$header_only"
  [libs/inifilemanager]="$header_only"
  [libs/pipewire]="$header_only $contracts libs/deviceinterface/DeviceValue.h libs/deviceinterface/GuardedExport.h"
  [resources]="framework/utilities"
  [tools/skincheck]="resources $framework_all"
  [tools/gallery]="resources $framework_all"
)

# The longest layer folder that holds the file: "app/engine/X.cpp" belongs to app/engine, not app.
layer_of() {
  local file=$1 dir
  dir=$(dirname "$file")
  while [ "$dir" != "." ]; do
    [ -n "${allowed[$dir]+set}" ] && { echo "$dir"; return; }
    dir=$(dirname "$dir")
  done
}

permits() {
  local layer=$1 include=$2 target entry
  target=$(layer_of "$include")
  [ -n "$target" ] && [ "$target" = "$layer" ] && return 0
  for entry in ${allowed[$layer]}; do
    [[ $include == "$entry" || ( -n "$target" && $target == "$entry" ) ]] && return 0
  done
  return 1
}

# Libraries whose headers only their own back-end may include (file-name patterns, as in [[ == ]]).
declare -A system_headers=(
  ["SDL"]="framework/platform/*"
  ["cairo"]="framework/renderer/LGDI* framework/renderer/CairoHandle.cpp resources/generator/*"
  ["GL/"]="framework/renderer/LGL*"
  ["pipewire/"]="libs/pipewire/*"
  ["spa/"]="libs/pipewire/*"
)

system_header_allowed() {
  local file=$1 header=$2 prefix pattern
  for prefix in "${!system_headers[@]}"; do
    [[ $header == "$prefix"* ]] || continue
    for pattern in ${system_headers[$prefix]}; do
      # shellcheck disable=SC2053
      [[ $file == $pattern ]] && return 0
    done
    return 1
  done
  return 0
}

# "LINE:NAME" for each include of a file whose name opens with $2 (a quote or an angle bracket).
includes_of() {
  local file=$1 open=$2 close
  [ "$open" = '<' ] && close='>' || close='"'
  grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$open" "$file" |
    sed -nE "s/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*$open([^$close]*)$close.*/\1:\2/p" || true
}

status=0
cd "$root"
while IFS= read -r file; do
  layer=$(layer_of "$file")
  [ -z "$layer" ] && continue
  while IFS=: read -r line include; do
    [[ $include == [a-z]*/* ]] || continue
    if ! permits "$layer" "$include"; then
      echo "$file:$line: $layer may not include \"$include\"" >&2
      status=1
    fi
  done < <(includes_of "$file" '"')
  while IFS=: read -r line header; do
    if ! system_header_allowed "$file" "$header"; then
      echo "$file:$line: only its own back-end may include <$header>" >&2
      status=1
    fi
  done < <(includes_of "$file" '<')
done < <(find framework app libs resources tools -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) 2>/dev/null | sort)
exit $status
