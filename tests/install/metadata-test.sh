#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators, and every installed program
# has a manual page that agrees with its --help: the same options (and for tavik-devicesim the
# same commands) in both.
#   metadata-test.sh <build folder>
set -euo pipefail
build=$1
generated=$build/packaging
failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}

desktop-file-validate "$(dirname "$0")/../../packaging/com.corvane.TavikControlPanel.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$generated"/com.corvane.TavikControlPanel.metainfo.xml || fail "AppStream"

# Options as words: -x, --long, -LONG_NAME and the slash form of Windows-style switches.
options() { grep -oE '(^|[][ ,|(])(--?[A-Za-z][A-Za-z_-]*|/renderer_gdi)' | sed -E 's/^[][ ,|(]//' | sort -u; }
# The words of the left column of the commands list ("plug | unplug", "external rate <hz>").
commands() {
  sed -n '/^commands:/,$p' | tail -n +2 | sed -E 's/  .*//; s/<[^>]*>//g' | tr ' |' '\n\n' | sed '/^$/d' | sort -u
}

while read -r program; do
  page=$generated/man/$program.1
  if [ ! -f "$page" ]; then
    fail "$program has no manual page"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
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
exit "$failed"
