#!/usr/bin/env bash
# Builds the Debian package as a packager would (prefix /usr, the store in /etc/orvo/registry),
# under the strictest umask, checks it with lintian, installs it into a throwaway root with dpkg
# and removes it again. Prints the package's size and its installed size.
#   package-test.sh <source folder> <work folder>
set -euo pipefail
source_dir=$1 work=$2
. "$source_dir/tests/install/sub-build.sh"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
mkdir -p "$work"
sub_build "$source_dir" "$work/build" /usr /etc/orvo/registry
rm -rf "$work/out"
(cd "$work/build" && umask 077 && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
[ -f "$deb" ] || fail "no package"
# Whatever the packager's umask, every folder is open to all and every file readable by all.
closed=$(dpkg-deb -c "$deb" | awk '($1 ~ /^d/ && $1 != "drwxr-xr-x") || ($1 ~ /^-/ && $1 !~ /^-r..r..r/)')
[ -z "$closed" ] || { echo "$closed" >&2; fail "the package holds modes closed to other users"; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2 libcairo2 libexpat1 libc6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library (the libraries the programs link)"
done

# Errors and warnings fail; the informational tags left must be those the README lists.
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }
for tag in $(awk '/^I: / {print $3}' "$work/lintian.log" | sort -u); do
  grep -qF "\`$tag\`" "$source_dir/README.md" || { cat "$work/lintian.log"; fail "lintian's note $tag is not in the README"; }
done

root=$work/root
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless)
# The throwaway root holds no other package, so the dependencies are known to be missing.
"${dpkg[@]}" --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --install"; }
store=$root/etc/orvo/registry/local-machine.reg
[ "$(stat -c %a "$store")" = 644 ] || fail "the store's mode is not 644"
[ "$(stat -c %a "$root/etc/orvo/registry")" = 755 ] || fail "the store's folder mode is not 755"
# The PipeWire library when it is built, else the simulator.
expected=DeviceInterface.so
[ -f "$work/build/bin/PipeWireDeviceInterface.so" ] && expected=PipeWireDeviceInterface.so
libraries=$(grep -o '"SoftwarePath"="[^"]*"' "$store" | cut -d'"' -f4)
grep -qxF "\"DeviceInterfaceLib\"=\"$expected\"" "$store" || fail "the store does not name $expected"
[ -f "$root$libraries/$expected" ] || fail "$expected is not installed in $libraries"
# The description speaks of the library the store names.
description=$(dpkg-deb -f "$deb" Description)
if [ "$expected" = PipeWireDeviceInterface.so ]; then
  [[ $description == *"the panel uses, which drives the desktop's PipeWire"* ]] ||
    fail "the description does not say the panel drives PipeWire: $description"
else
  [[ $description != *PipeWire* ]] || fail "the description speaks of PipeWire: $description"
fi
runpath=$(readelf -d "$root/usr/bin/TavikControlPanel" | grep -o 'RUNPATH.*\[.*\]' || true)
[[ $runpath == *'$ORIGIN/../lib/'*'/tavik-control-panel]' ]] || fail "the program's run path misses its library folder: $runpath"
grep -qxF /etc/orvo/registry/local-machine.reg "$root/var/lib/dpkg/info/tavik-control-panel.conffiles" ||
  fail "the store is not a conffile"

package_size=$(stat -c %s "$deb")
installed_kib=$(dpkg-deb -f "$deb" Installed-Size)
on_disk_kib=$(du -sk --exclude=var "$root" | cut -f1)
"${dpkg[@]}" --purge tavik-control-panel >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg*")
[ -z "$left" ] || { echo "$left" >&2; fail "purging the package left files behind"; }
awk -v name="$(basename "$deb")" -v size="$package_size" -v installed="$installed_kib" -v disk="$on_disk_kib" \
  'BEGIN { printf "package %s: %.1f KiB; Installed-Size %s KiB, %s KiB on disk\n", name, size / 1024, installed, disk }'
