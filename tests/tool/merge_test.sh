#!/usr/bin/env bash
# gridward-map merge from the command line: a clean merge, conflicts with their lines and
# exit status, -o onto OURS, trouble; then the git merge driver of the man page in a scratch
# repository: a move on one branch and an addition on the other merge cleanly, two moves of
# one hangar are a conflict that git reports and git status shows.
# Usage: merge_test.sh GRIDWARD_MAP SOURCE_DIR
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
tool=$1
src=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-merge-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work" || exit 1


map base.dat 17 150 60 35 40 20 61 100 100
map ours.dat 17 150 84 35 40 20 61 100 100        # the hangar moved
map theirs.dat 35 40 20 61 100 100 17 150 60 29 80 150 # the lake added, another order
map want.dat 17 150 84 35 40 20 61 100 100 29 80 150
"$tool" merge base.dat ours.dat theirs.dat >out.dat 2>err.txt
status=$?
[ "$status" -eq 0 ] && [ ! -s err.txt ] || fail "clean merge: status $status, $(cat err.txt)"
cmp -s out.dat want.dat || fail "clean merge to standard output: $(xxd out.dat | head -2)"
cp ours.dat onto.dat
"$tool" merge -o onto.dat base.dat onto.dat theirs.dat || fail "merge -o OURS: status $?"
cmp -s onto.dat want.dat || fail "merge -o OURS did not write the merge"

# Conflicts: moved two ways, moved and removed; OURS kept for each, one line each.
map theirs2.dat 17 160 84 61 100 100
"$tool" merge -o out2.dat base.dat ours.dat theirs2.dat 2>err.txt
status=$?
[ "$status" -eq 1 ] || fail "conflicting merge: status $status"
want="CONFLICT 5 Hangar, N/S: ours 150,84, theirs 160,84, base 150,60"
[ "$(cat err.txt)" = "$want" ] || fail "conflict lines:
$(cat err.txt)"
map want2.dat 17 150 84 61 100 100 # the river's removal on one side only is taken
cmp -s out2.dat want2.dat || fail "conflicting merge: not ours kept, the clean change taken"
map ours3.dat 61 100 100 35 40 20 57 150 60 # the hangar changed into a wall
"$tool" merge -o out3.dat base.dat ours3.dat theirs2.dat 2>err.txt
want="CONFLICT 5 Hangar, N/S: ours 8 Wall, N/S at 150,60, theirs 160,84, base 150,60"
[ "$(cat err.txt)" = "$want" ] || fail "change against move:
$(cat err.txt)"

# Trouble: exit 2, nothing written.
"$tool" merge -o out4.dat base.dat missing.dat theirs.dat 2>/dev/null
[ $? -eq 2 ] && [ ! -e out4.dat ] || fail "a missing map: not exit 2, or a file written"
"$tool" merge -o theirs.dat base.dat ours.dat theirs.dat 2>/dev/null
[ $? -eq 2 ] || fail "OUT that is THEIRS: not refused"
"$tool" merge base.dat ours.dat 2>/dev/null
[ $? -eq 2 ] || fail "two maps: not a usage error"

if ! command -v git >/dev/null 2>&1; then
  echo "git is not installed: the merge driver is not tried"
  finish "merge"
fi
repo=$work/repo
mkdir -p "$repo/bin" && cd "$repo" || exit 1
ln -s "$tool" bin/gridward-map
export PATH=$repo/bin:$PATH
git init -q -b main . && git config user.email t@example.org && git config user.name test
# The man page's lines, as a user copies them.
lines=$(sed -n '/merge=gridward/,/^\.EE$/p' "$src/docs/gridward-map.1" | sed '$d' |
  sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\(dq/"/g; s/\\e/\\/g')
[ "$(wc -l <<<"$lines")" -eq 3 ] || fail "the man page's merge driver lines are not three: $lines"
bash -c "$lines" || fail "the man page's merge driver lines failed"
cp ../base.dat MAP01.DAT
git add .gitattributes MAP01.DAT && git commit -q -m base
base=$(git rev-parse HEAD)
git checkout -q -b addition
cp ../theirs.dat MAP01.DAT && git commit -q -am "a lake"
git checkout -q main
cp ../ours.dat MAP01.DAT && git commit -q -am "the hangar moved"
git merge -q --no-edit addition >merge.log 2>&1 || fail "git merge of a move and an addition:
$(cat merge.log)"
cmp -s MAP01.DAT ../want.dat || fail "git merge: not the merged map"

git checkout -q -b elsewhere "$base"
cp ../theirs2.dat MAP01.DAT && git commit -q -am "the hangar moved elsewhere"
git checkout -q main
git merge --no-edit elsewhere >merge.log 2>&1
status=$?
[ "$status" -ne 0 ] || fail "git merge of two moves: no conflict"
grep -qF "CONFLICT 5 Hangar, N/S: ours 150,84, theirs 160,84, base 150,60" merge.log ||
  fail "git merge did not show the conflict line:
$(cat merge.log)"
grep -q "CONFLICT.*MAP01.DAT" merge.log || fail "git did not report the conflict:
$(cat merge.log)"
git status --porcelain | grep -qx "UU MAP01.DAT" || fail "git status does not show the conflict:
$(git status --porcelain)"
map ../want5.dat 17 150 84 61 100 100 29 80 150
cmp -s MAP01.DAT ../want5.dat || fail "the conflicted file is not ours with the clean changes"
finish "merge"
