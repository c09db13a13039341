#!/usr/bin/env bash
# Installs the project into a prefix of its own, under the strictest umask, and runs the installed
# panel from there on a private Xvfb: every folder the install made must be open to every user,
# the panel must find its libraries through the registry store the install wrote (not the build
# tree's) and show the driver version that store names. Then uninstalls: nothing may be left
# behind.
#   install-test.sh <source folder> <work folder> <project version>
set -euo pipefail
source_dir=$1 work=$2 version=$3
. "$source_dir/tests/install/sub-build.sh"

prefix=$work/prefix
store=$prefix/etc/orvo/registry
rm -rf "$prefix"
mkdir -p "$work"
# The simulator: the test runs without an audio server.
sub_build "$source_dir" "$work/build" "$prefix" "$store" -DORVO_DEVICE_INTERFACE_LIB=DeviceInterface.so
(umask 077 && cmake --install "$work/build" >/dev/null)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
libraries=$(ls -d "$prefix"/lib*/tavik-control-panel)
[ -d "$libraries" ] || fail "no private library folder"
# Other users must reach the store, the libraries and the documentation whatever the installer's
# umask.
closed=$(find "$prefix" \( -type d ! -perm 755 \) -o \( -type f ! -perm -444 \))
[ -z "$closed" ] || { find "$prefix" -printf '%m %p\n' >&2; fail "installed with modes closed to other users: $closed"; }
# A Debian package of this tree would install into its prefix: cpack refuses it.
if (cd "$work/build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1); then
  fail "cpack built a package that installs into $prefix"
fi
grep -qF "This tree installs into" "$work/cpack.log" && grep -qF "$prefix" "$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack does not say why it refuses"; }
mode=$(stat -c %a "$store/local-machine.reg")
[ "$mode" = 644 ] || fail "the store has mode $mode, not 644"
grep -qxF "\"SoftwarePath\"=\"$libraries\"" "$store/local-machine.reg" || fail "the store does not name $libraries"
for file in bin/TavikControlPanel bin/tavik-devicesim bin/skincheck share/man/man1/TavikControlPanel.1.gz \
  share/applications/com.corvane.TavikControlPanel.desktop share/metainfo/com.corvane.TavikControlPanel.metainfo.xml \
  share/icons/hicolor/48x48/apps/com.corvane.TavikControlPanel.png; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done

xvfb_pid="" panel_pid=""
# Sockets go in the runtime folder (SDL looks for a Wayland one there, the simulator makes its
# own): a short folder of its own, wherever the build tree lies, keeps them within the 108 bytes a
# socket's path may have.
runtime=$(mktemp -d /tmp/orvo-install-runtime.XXXXXX)
cleanup() {
  [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
run=$work/run
rm -rf "$run"
mkdir -p "$run"
for _ in $(seq 20); do
  number=$((1000 + RANDOM % 29000))
  Xvfb ":$number" -displayfd 5 -nolisten tcp -screen 0 1280x1024x24 5>"$run/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$run/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break; sleep 0.05; done
  [ -s "$run/display" ] && break
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '\n' <"$run/display")"
export XDG_RUNTIME_DIR=$runtime XDG_STATE_HOME=$run/state XDG_CONFIG_HOME=$run/config XDG_DATA_HOME=$run/data
export ORVO_MESSAGE_BOX_ANSWER=1 ORVO_TRACE=1
unset SDL_VIDEODRIVER WAYLAND_DISPLAY LD_LIBRARY_PATH

# Started from elsewhere, so that nothing is found by the working folder.
(cd / && exec "$prefix/bin/TavikControlPanel" 2>"$run/trace") &
panel_pid=$!
mapped=""
for _ in $(seq 200); do
  if xwininfo -name "Orvo Tavik" 2>/dev/null | grep -q IsViewable; then mapped=1; break; fi
  kill -0 "$panel_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$mapped" ] || { cat "$run/trace" >&2; fail "the installed panel shows no window"; }
for _ in $(seq 50); do grep -q "labelVersionNumber: " "$run/trace" && break; sleep 0.1; done
grep -qxF "labelVersionNumber: $version" "$run/trace" || { cat "$run/trace" >&2; fail "driver version $version not shown"; }
grep -qF "labelAttachedState: Hardware Connected" "$run/trace" || { cat "$run/trace" >&2; fail "no device attached"; }
# The libraries it runs with are the installed ones.
maps=$(awk '$6 ~ /\.so$/ {print $6}' "/proc/$panel_pid/maps" | sort -u)
for library in DeviceInterface.so IniFileManager.so; do
  echo "$maps" | grep -qxF "$libraries/$library" || { echo "$maps" >&2; fail "$library is not loaded from $libraries"; }
done
kill -TERM "$panel_pid"
status=0
wait "$panel_pid" || status=$?
panel_pid=""
[ "$status" = 1 ] || fail "the panel ended with status $status, not 1"
echo "installed panel: window mapped, driver version $version, libraries from $libraries"

cmake --build "$work/build" --target uninstall >/dev/null
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || { echo "$left" >&2; fail "uninstall left files behind"; }
echo "uninstalled: nothing left in $prefix"
