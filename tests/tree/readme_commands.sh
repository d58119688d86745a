#!/usr/bin/env bash
# The README's two set-up commands, one after the other in one shell, in a fresh clone: the
# first (its package install left out, the editor only started and ended) leaves the shell in
# the source folder, so the second (here only its configure step) finds CMakeLists.txt.
# Usage: readme_commands.sh SOURCE_ROOT; exit 77 without git.
set -u
src=$1
command -v git >/dev/null 2>&1 || { echo "git is not installed; skipping"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-readme-XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone -q "$src" "$work/clone" 2>/dev/null || { cp -r "$src/." "$work/clone"; rm -rf "$work/clone/build"*; }
cd "$work/clone" || exit 1
first=$(grep -m1 -E '^sudo=.*--target gridward' README.md)
second=$(grep -m1 -E '^sudo=.*ctest --test-dir build' README.md)
[ -n "$first" ] && [ -n "$second" ] || { echo "FAIL: the README's two commands are not found"; exit 1; }
# Without the package install, and with the editor's run replaced by a check that it is there.
first=${first#*libncurses-dev && }
first=${first/.\/gridward AIRFIELD.DAT/test -x gridward -a -f AIRFIELD.DAT}
second=${second#*xfonts-base && }
second=${second%% && cmake --build*}
bash -c "$first >/dev/null 2>&1 && $second >/dev/null 2>&1 && test -f build/CMakeCache.txt" ||
  { echo "FAIL: the README's commands, one after the other: $first; $second"; exit 1; }
echo "the README's commands work one after the other"
