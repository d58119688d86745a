#!/usr/bin/env bash
# gridward-map check: its lines for a map holding each problem once, its exit statuses and
# --quiet; then the pre-commit hook of the README and the man page in a scratch git
# repository, refusing a staged bad map and taking staged good ones.
# Usage: check_test.sh GRIDWARD_MAP SOURCE_DIR
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
tool=$1
src=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The map of the editor's V test, each problem once: 2 code C8, 3 empty before the last object,
# 4 the same as 1, 86 past 85; and a short map.
cp "$src/tests/fixtures/problems.dat" "$work/PROBLEMS.DAT"
printf '\x11\x0a\x14\xc8\x01\x01\xff\x00\x00\x11\x0a\x14' >"$work/BAD.DAT"
# A map whose code 0 at entry 2 ends the list, with an object after it.
{ printf '\x11\x0a\x14\x00\x00\x00\x11\x0b\x15'; head -c 247 /dev/zero; } >"$work/CUT.DAT"

out=$("$tool" check "$work/PROBLEMS.DAT" "$work/BAD.DAT" "$src/examples/AIRFIELD.DAT" "$work/CUT.DAT")
status=$?
[ "$status" -eq 1 ] || fail "check of maps with problems: exit status $status"
want="$work/PROBLEMS.DAT:2: code C8 is not an object of the catalogue.
$work/PROBLEMS.DAT:3: an empty entry before the last object.
$work/PROBLEMS.DAT:4: the same object at the same X and Y as entry 1.
$work/PROBLEMS.DAT:86: past entry 85, which a save drops.
$work/BAD.DAT: the file holds 12 bytes, not a map's 256.
$work/BAD.DAT:2: code C8 is not an object of the catalogue.
$work/BAD.DAT:3: an empty entry before the last object.
$work/BAD.DAT:4: the same object at the same X and Y as entry 1.
$work/CUT.DAT: a code 0 ends the list at entry 2, with objects after it that are never read."
[ "$out" = "$want" ] || fail "check printed:
$out"

"$tool" check "$src/examples/AIRFIELD.DAT" >"$work/out"
status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] || fail "check of a good map: status $status, $(cat "$work/out")"
[ "$("$tool" check --quiet "$work/BAD.DAT")" = "" ] || fail "--quiet printed"
"$tool" check -q "$work/BAD.DAT"
[ $? -eq 1 ] || fail "--quiet: not exit status 1"
"$tool" check "$work/MISSING.DAT" 2>/dev/null
[ $? -eq 2 ] || fail "a file that cannot be read: not exit status 2"
"$tool" check 2>/dev/null
[ $? -eq 2 ] || fail "no file named: not exit status 2"
"$tool" list --quiet "$src/examples/AIRFIELD.DAT" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--quiet taken by list"

# The pre-commit hook, as the README and the man page print it (the same in both), in a
# scratch git repository: it judges the maps as staged, whatever the working copy holds.
if command -v git >/dev/null 2>&1; then
  hook=$(sed -n '/^#!\/bin\/sh$/,/^\.EE$/p' "$src/docs/gridward-map.1" | sed '$d' |
    sed 's/\\-/-/g; s/\\(aq/'"'"'/g')
  readme_hook=$(awk '/^    #!\/bin\/sh$/ { on = 1 } on && /^    / { print substr($0, 5); next } on { exit }' \
    "$src/README.md")
  [ "$readme_hook" = "$hook" ] || fail "the README's hook is not the man page's:
$readme_hook"
  repo=$work/repo
  mkdir -p "$repo/bin" "$repo/maps" && cd "$repo" || exit 1
  ln -s "$tool" bin/gridward-map
  git init -q . && git config user.email t@example.org && git config user.name test
  printf '%s\n' "$hook" >.git/hooks/pre-commit
  chmod +x .git/hooks/pre-commit
  commit() { PATH=$repo/bin:$PATH git commit -q -m "$1" >"$work/hook-out" 2>&1; }

  # A bad map staged, then mended in the working copy only: the staged one is refused, by name.
  cp "$work/BAD.DAT" "maps/MY MAP.DAT"
  git add "maps/MY MAP.DAT"
  cp "$src/examples/AIRFIELD.DAT" "maps/MY MAP.DAT"
  commit bad && fail "the hook took a staged bad map whose working copy was mended"
  grep -qxF "maps/MY MAP.DAT:2: code C8 is not an object of the catalogue." "$work/hook-out" ||
    fail "the hook said: $(cat "$work/hook-out")"
  grep -qxF "maps/MY MAP.DAT: the file holds 12 bytes, not a map's 256." "$work/hook-out" ||
    fail "the hook said: $(cat "$work/hook-out")"
  # The mended map staged, and another bad one only in the working copy: taken.
  git add "maps/MY MAP.DAT"
  cp "$src/examples/AIRFIELD.DAT" Map02.Dat
  git add Map02.Dat
  cp "$work/BAD.DAT" Map02.Dat
  commit good || fail "the hook refused good staged maps: $(cat "$work/hook-out")"
  # A bad map staged under a name of mixed case is checked too.
  git add Map02.Dat
  commit bad2 && fail "the hook took Map02.Dat"
fi
finish "check"
