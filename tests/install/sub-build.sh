# Sourced by the packaging tests: configures and builds the project apart from the tests' own
# build tree, as a packager would: the compiler flags of Debian's packages, no tests, the given
# prefix and registry store folder. No debug information: the package is stripped anyway.
#   sub_build <source> <build folder> <prefix> <store folder> [cmake option...]
# The flags are the same in every sub-build, so ccache serves one from another.
sub_build() {
  local source=$1 folder=$2 prefix=$3 store=$4
  shift 4
  local flag
  for flag in CFLAGS CXXFLAGS CPPFLAGS LDFLAGS; do
    export "$flag=$(cd "$source" && env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_${flag}_MAINT_STRIP=-g" dpkg-buildflags --get "$flag")"
  done
  export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
  # Neither the build folder nor its absolute path is part of what ccache compares (the
  # sub-builds sit at the same depth), so sub-builds share their results.
  export CCACHE_NOHASHDIR=true CCACHE_BASEDIR=$source
  cmake -S "$source" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None -DORVO_BUILD_TESTS=OFF \
    -DORVO_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DORVO_REGISTRY_FOLDER="$store" "$@" >/dev/null
  cmake --build "$folder" -j2 >"$folder.log" 2>&1 || { tail -50 "$folder.log"; return 1; }
}
