#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes in the build folder: what it holds, that
# its programs run and tell the project's version, and what lintian says of it.
# Usage: package_test.sh BUILD_DIR VERSION
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
build=$1
version=$2
for needed in cpack dpkg-deb; do
  if ! command -v "$needed" >/dev/null 2>&1; then
    echo "$needed is not installed (Debian: cmake, dpkg); skipping"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
deb=$(ls "$work"/gridward_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no .deb made"; exit 1; }
[ "$(basename "$deb")" = "gridward_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/contents"
for path in ./usr/bin/gridward ./usr/bin/gridward-map \
  ./usr/share/man/man1/gridward.1.gz ./usr/share/man/man1/gridward-map.1.gz \
  ./usr/share/bash-completion/completions/gridward-map \
  ./usr/share/doc/gridward/copyright ./usr/share/doc/gridward/changelog.gz \
  ./usr/share/doc/gridward/README.md.gz ./usr/share/doc/gridward/examples/AIRFIELD.DAT; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
grep -v '/$' "$work/contents" | grep -vE '^\./usr/(bin|share/(man/man1|bash-completion/completions|doc/gridward(/examples)?|lintian/overrides))/[^/]+$' |
  while read -r extra; do echo "FAIL: the package holds $extra"; done | grep . && failures=$((failures + 1))

dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/gridward" --version)" = "gridward $version" ] || fail "gridward --version"
[ "$("$work/root/usr/bin/gridward-map" --version)" = "gridward-map $version" ] || fail "gridward-map --version"
for page in gridward gridward-map; do
  zcat "$work/root/usr/share/man/man1/$page.1.gz" | head -n 1 | grep -qF "\"GRIDWARD $version\"" ||
    fail "$page.1 does not carry version $version"
done
grep -q 'Permission is hereby granted' "$work/root/usr/share/doc/gridward/copyright" || fail "no licence in copyright"
bash -n "$work/root/usr/share/bash-completion/completions/gridward-map" || fail "the completion is not bash"

if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning "$deb" 2>/dev/null >"$work/lintian" || { cat "$work/lintian"; fail "lintian"; }
else
  echo "lintian is not installed (Debian: lintian); its check is left out"
fi

finish "package"
