#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators, and every installed program
# has a manual page that agrees with its --help: the same options (and for tavik-devicesim the
# same commands) in both.
#   metadata-test.sh <build folder>
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
generated=$build/packaging
failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}

desktop-file-validate "$source_dir/packaging/com.corvane.TavikControlPanel.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$generated"/com.corvane.TavikControlPanel.metainfo.xml || fail "AppStream"

# Options as words: -x, --long, -LONG_NAME and the slash form of Windows-style switches.
options() { grep -oE '(^|[][ ,|(])(--?[A-Za-z][A-Za-z_-]*|/renderer_gdi)' | sed -E 's/^[][ ,|(]//' | sort -u; }
# The words of the left column of the commands list ("plug | unplug", "external rate <hz>").
commands() {
  sed -n '/^commands:/,$p' | tail -n +2 | sed -E 's/  .*//; s/<[^>]*>//g' | tr ' |' '\n\n' | sed '/^$/d' | sort -u
}

# troff's warnings about a page laid out at 80 columns, as man shows it in a terminal.
layout_warnings() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null || true; }

while read -r program; do
  page=$generated/man/$program.1
  if [ ! -f "$page" ]; then
    fail "$program has no manual page"
    continue
  fi
  warnings=$(layout_warnings "$page")
  [ -z "$warnings" ] || fail "$program.1: $warnings"
  text=$(MANWIDTH=1000 man -E ascii -l "$page" | col -b)
  help=$("$build/bin/$program" --help)
  if ! diff <(options <<<"$help") <(options <<<"$text") >"$generated/$program.options.diff"; then
    fail "$program: options of --help (<) and of the manual page (>) differ:"
    cat "$generated/$program.options.diff" >&2
  fi
  missing=$(commands <<<"$help" | while read -r word; do grep -qw -- "$word" <<<"$text" || echo "$word"; done)
  [ -z "$missing" ] || fail "$program: commands of --help missing from the manual page: $missing"
done <"$generated/programs.txt"

# The build tree's pages name folders inside the checkout, wherever that is: a page configured for
# 200-character folders lays out as well.
long_folder=$(printf '/checkout-folder%.0s' {1..12})/xxxxxxx
[ ${#long_folder} -eq 200 ] || fail "the long folder is ${#long_folder} characters, not 200"
long_page=$generated/man/long-folders/TavikControlPanel.1
mkdir -p "$(dirname "$long_page")"
cmake -DTEMPLATE="$source_dir/packaging/man/TavikControlPanel.1.in" -DOUTPUT="$long_page" \
  -DORVO_REGISTRY_FOLDER="$long_folder/registry" -DORVO_PRIVATE_LIBRARY_FOLDER="$long_folder/lib" \
  -P "$source_dir/cmake/ManPage.cmake"
warnings=$(layout_warnings "$long_page")
[ -z "$warnings" ] || fail "TavikControlPanel.1 for 200-character folders: $warnings"
MANWIDTH=1000 man -E ascii -l "$long_page" | col -b | grep -qF "$long_folder/registry/local-machine.reg" ||
  fail "TavikControlPanel.1 for 200-character folders does not name the store's path whole"
exit "$failed"
