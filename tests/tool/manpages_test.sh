#!/usr/bin/env bash
# The man pages as installed: no mandoc lint warning, the project's version, an EXAMPLES
# section, and every option that gridward-map --help names. The pages in the source tree read
# as they are installed: the project's version written out, no placeholder left to expand.
# Usage: manpages_test.sh BUILD_DIR VERSION GRIDWARD_MAP
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
build=$1
version=$2
tool=$3
if ! command -v mandoc >/dev/null 2>&1; then
  echo "mandoc is not installed (Debian: mandoc); skipping"
  exit 77
fi
for page in "$build"/man/gridward.1 "$build"/man/gridward-map.1; do
  mandoc -T lint -W warning "$page" || fail "mandoc -T lint: $page"
  head -n 1 "$page" | grep -qF "\"GRIDWARD $version\"" || fail "$page: not version $version"
  grep -qx '.SH EXAMPLES' "$page" || fail "$page: no EXAMPLES section"
done
docs="$(cd "$(dirname "$0")/../.." && pwd)/docs"
for page in "$docs"/gridward.1 "$docs"/gridward-map.1; do
  head -n 1 "$page" | grep -qF "\"GRIDWARD $version\"" || fail "$page: not version $version"
  ! grep -nE '@[A-Z_]+@' "$page" || fail "$page: a placeholder is left"
  cmp -s "$page" "$build/man/$(basename "$page")" || fail "$page differs from the installed page"
done
text=$(mandoc -T utf8 "$build/man/gridward-map.1" | col -b)
for option in $("$tool" --help | grep -oE '(^|[ [(|])--?[a-z][a-z-]*' | tr -d ' [(|' | sort -u); do
  grep -qE -- "(^|[ ,])$option([ ,=]|$)" <<<"$text" || fail "gridward-map.1 does not describe $option"
done
finish "man page"
