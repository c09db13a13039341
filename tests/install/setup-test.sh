#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query, sudo and apt-get that report every package
# missing: "run" asks for what the program needs and none of the tests' packages; a package manager
# whose lock another program holds is waited for, with a message, and given up on after the limit.
#   setup-test.sh <source folder> <work folder>
set -euo pipefail
source_dir=$1 work=$2

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work/bin"
# apt-get fails as a held lock makes it fail while $work/busy holds a number above zero, counting
# it down; it writes down every call.
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
echo "\$*" >>"$work/calls"
busy=\$(cat "$work/busy" 2>/dev/null || echo 0)
if [ "\$busy" -gt 0 ]; then
  echo \$((busy - 1)) >"$work/busy"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
EOF
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH"

# setup <name> [argument]: runs the script, its output in $work/<name>.txt; its status.
setup() {
  local name=$1
  shift
  rm -f "$work/calls"
  local status=0
  "$source_dir/scripts/setup.sh" "$@" >"$work/$name.txt" 2>&1 || status=$?
  return $status
}
installed() { grep ' install ' "$work/calls" | tr ' ' '\n'; }

setup run run || { cat "$work/run.txt" >&2; fail "setup.sh run"; }
for package in libsdl2-dev libcairo2-dev fonts-liberation; do
  installed | grep -qxF "$package" || fail "setup.sh run does not install $package"
done
for package in clang-14 weston lintian libgtest-dev xvfb openbox libpipewire-0.3-dev; do
  installed | grep -qxF "$package" && fail "setup.sh run installs $package, which only the tests need"
done
setup all || { cat "$work/all.txt" >&2; fail "setup.sh"; }
for package in libsdl2-dev clang-14 weston lintian libgtest-dev; do
  installed | grep -qxF "$package" || fail "setup.sh does not install $package"
done
grep -q 'DPkg::Lock::Timeout=' "$work/calls" || fail "apt-get is not told to wait for the dpkg lock"

echo 2 >"$work/busy"
ORVO_APT_LOCK_WAIT=60 setup busy run || { cat "$work/busy.txt" >&2; fail "setup.sh gave up on a busy package manager"; }
grep -q 'The package manager is busy' "$work/busy.txt" || { cat "$work/busy.txt" >&2; fail "no word of the wait"; }
[ "$(grep -c ' install ' "$work/calls")" = 1 ] || fail "not installed once after the wait"

echo 1000 >"$work/busy"
status=0
ORVO_APT_LOCK_WAIT=3 setup held run || status=$?
[ "$status" != 0 ] || fail "setup.sh succeeded while the lock stayed held"
grep -q 'stayed busy for 3 s' "$work/held.txt" || { cat "$work/held.txt" >&2; fail "no word of giving up"; }
echo "setup.sh: run installs only the program's packages, and a held lock is waited for, then given up on"
