#!/usr/bin/env bash
# Installs the Debian packages the project needs.
#   scripts/setup.sh run    what building and running the control panel needs (./run.sh)
#   scripts/setup.sh        that and what the tests, the packaging checks, the fuzz targets and
#                           the formatting gate need (./test.sh)
# Idempotent: asks apt only for what is missing. When another program holds the package manager's
# lock (an automatic update, another install), waits for it up to ORVO_APT_LOCK_WAIT seconds
# (default 600).
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  libexpat1-dev libsdl2-dev libcairo2-dev libpng-dev libfontconfig-dev
  libgl-dev libglu1-mesa-dev libfreetype-dev fonts-liberation libgl1-mesa-dri
  x11-utils
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libxtst-dev openbox clang-format-14 ccache
  clang-14 libclang-rt-14-dev
  libpipewire-0.3-dev pipewire pipewire-bin wireplumber dbus
  weston desktop-file-utils appstream lintian dpkg-dev man-db bsdextrautils
)
case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "Usage: $0 [run]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
lock_wait=${ORVO_APT_LOCK_WAIT:-600}
deadline=$((SECONDS + lock_wait))

# apt-get with its arguments, waiting for the package manager's lock: apt-get itself waits for the
# dpkg lock (DPkg::Lock::Timeout), but not for the package lists' lock that "update" takes.
apt_get() {
  local log
  log=$(mktemp)
  while true; do
    if { "${as_root[@]}" apt-get -o "DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0))" "$@" \
      2>&1 1>&3 | tee "$log" >&2; } 3>&1; then
      rm -f "$log"
      return 0
    fi
    if ! grep -q 'Could not get lock' "$log"; then
      rm -f "$log"
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$log"
      echo "The package manager stayed busy for ${lock_wait} s; run this again once it is done." >&2
      return 1
    fi
    echo "The package manager is busy (an automatic update or another install holds its lock);" \
      "waiting for it, up to $((deadline - SECONDS)) s more..." >&2
    sleep 2
  done
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
