#!/usr/bin/env bash
# gridward-map edit, find and stats over several maps: each edit with its filters, a map
# refused for leaving 0-255 and kept byte for byte, --dry-run that writes nothing, the summary
# line and the exit statuses; find's lines and grep's statuses; stats as a table and CSV.
# Usage: edit_test.sh GRIDWARD_MAP SOURCE_DIR
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
tool=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-edit-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# Three maps: two hangars and a runway; a hangar near the north edge; no hangar at all.
fresh() {
  map A.DAT 17 150 60 17 150 84 21 128 40
  map B.DAT 17 20 250 61 30 30
  map C.DAT 29 80 150
  printf 'TAIL' >>A.DAT # bytes past the map are kept
}

# edit ARGS... | EXPECTED STATUS | SUMMARY | A's, B's and C's objects (gridward-map text).
check_edit() {
  local args=$1 want_status=$2 want_summary=$3 want_a=$4 want_b=$5
  fresh
  # shellcheck disable=SC2086 # the options' words
  "$tool" edit $args A.DAT B.DAT C.DAT >out.txt 2>err.txt
  local status=$?
  [ "$status" -eq "$want_status" ] || fail "edit $args: status $status:
$(cat err.txt)"
  [ "$(tail -n 1 err.txt)" = "$want_summary" ] || fail "edit $args: summary '$(tail -n 1 err.txt)'"
  [ "$("$tool" text A.DAT | tr '\n' ';')" = "$want_a" ] || fail "edit $args: A holds $("$tool" text A.DAT)"
  [ "$("$tool" text B.DAT | tr '\n' ';')" = "$want_b" ] || fail "edit $args: B holds $("$tool" text B.DAT)"
  [ "$(tail -c 4 A.DAT)" = TAIL ] || fail "edit $args: the bytes past A's map are lost"
  [ ! -s out.txt ] || fail "edit $args printed: $(cat out.txt)"
}
A0="5 Hangar, N/S, Red: X 150, Y 60;5 Hangar, N/S, Red: X 150, Y 84;9 Runway, N/S, Red/Blue: X 128, Y 40;"
B0="5 Hangar, N/S, Red: X 20, Y 250;6 Gate, N/S, Red: X 30, Y 30;"
check_edit "--object hangar --move 5,-10" 0 " 2 maps changed, 0 refused, 1 unchanged" \
  "5 Hangar, N/S, Red: X 155, Y 50;5 Hangar, N/S, Red: X 155, Y 74;9 Runway, N/S, Red/Blue: X 128, Y 40;" \
  "5 Hangar, N/S, Red: X 25, Y 240;6 Gate, N/S, Red: X 30, Y 30;"
check_edit "--object 5 --move 0,10" 1 " 1 map changed, 1 refused, 1 unchanged" \
  "5 Hangar, N/S, Red: X 150, Y 70;5 Hangar, N/S, Red: X 150, Y 94;9 Runway, N/S, Red/Blue: X 128, Y 40;" "$B0"
check_edit "--area 100,0,255,70 --replace 6" 0 " 1 map changed, 0 refused, 2 unchanged" \
  "6 Gate, N/S, Red: X 150, Y 60;5 Hangar, N/S, Red: X 150, Y 84;6 Gate, N/S, Red: X 128, Y 40;" "$B0"
check_edit "--object gate --delete" 0 " 1 map changed, 0 refused, 2 unchanged" "$A0" \
  "5 Hangar, N/S, Red: X 20, Y 250;"
check_edit "--object runway --rotate 90" 0 " 1 map changed, 0 refused, 2 unchanged" \
  "5 Hangar, N/S, Red: X 150, Y 60;5 Hangar, N/S, Red: X 150, Y 84;11 Runway, E/W, Red/Blue: X 40, Y 127;" "$B0"
check_edit "--mirror x" 0 " 3 maps changed, 0 refused, 0 unchanged" \
  "5 Hangar, N/S, Red: X 105, Y 60;5 Hangar, N/S, Red: X 105, Y 84;9 Runway, N/S, Red/Blue: X 127, Y 40;" \
  "5 Hangar, N/S, Red: X 235, Y 250;6 Gate, N/S, Red: X 225, Y 30;"

# In place, as the editor saves: the same inode, a hard link still the same file, the mode kept.
fresh
ln A.DAT LINK.DAT
chmod 640 A.DAT
inode=$(stat -c %i A.DAT)
"$tool" edit --move 1,0 A.DAT 2>/dev/null || fail "edit of a linked map: status $?"
[ "$(stat -c %i:%a A.DAT)" = "$inode:640" ] || fail "edit did not keep the file: $(stat -c %i:%a A.DAT)"
cmp -s A.DAT LINK.DAT || fail "edit parted the hard link"
rm LINK.DAT

# The refused map is the same file, byte for byte, and named with the object.
fresh
cp B.DAT B.before
"$tool" edit --move 0,10 A.DAT B.DAT 2>err.txt
cmp -s B.DAT B.before || fail "the refused map was changed"
grep -qxF "gridward-map: B.DAT:1: 5 Hangar, N/S at 20,250 would go to 20,260, outside 0-255: the map is left as it was" err.txt ||
  fail "the refusal: $(cat err.txt)"
# A turn that a kind cannot follow is named; the map still changes.
fresh
"$tool" edit --rotate 90 B.DAT 2>err.txt
grep -qxF "gridward-map: B.DAT:1: 5 Hangar, N/S has no form that points the new way: it keeps its code" err.txt ||
  fail "an unturned hangar: $(cat err.txt)"

# --dry-run: nothing written, the changes as diff prints them, each map headed.
fresh
cp A.DAT A.before
out=$("$tool" edit --dry-run --object hangar --move 1,0 A.DAT C.DAT 2>err.txt)
status=$?
want="==> A.DAT <==
> 5 Hangar, N/S from 150,60 to 151,60
> 5 Hangar, N/S from 150,84 to 151,84"
[ "$status" -eq 0 ] && [ "$out" = "$want" ] || fail "--dry-run printed ($status):
$out"
cmp -s A.DAT A.before || fail "--dry-run wrote the map"
[ "$(cat err.txt)" = " 1 map changed, 0 refused, 1 unchanged" ] || fail "--dry-run summary: $(cat err.txt)"

# Trouble and usage.
"$tool" edit --delete A.DAT MISSING.DAT 2>err.txt
[ $? -eq 2 ] && [ "$(tail -n 1 err.txt)" = " 1 map changed, 0 refused, 0 unchanged, 1 failed" ] ||
  fail "a missing map: $(cat err.txt)"
for args in "A.DAT" "--move 1,1 --delete A.DAT" "--move 1 A.DAT" "--rotate 45 A.DAT" \
  "--mirror z A.DAT" "--replace 40 A.DAT" "--object castle --delete A.DAT" "--delete -"; do
  # shellcheck disable=SC2086
  "$tool" edit $args 2>/dev/null
  [ $? -eq 2 ] || fail "edit $args: not a usage error"
done

# find: lines as FILE:ENTRY, grep's statuses.
fresh
out=$("$tool" find hangar A.DAT B.DAT C.DAT)
status=$?
want="A.DAT:1: 5 Hangar, N/S at 150,60
A.DAT:2: 5 Hangar, N/S at 150,84
B.DAT:1: 5 Hangar, N/S at 20,250"
[ "$status" -eq 0 ] && [ "$out" = "$want" ] || fail "find hangar ($status):
$out"
out=$("$tool" find --area 0,0,100,255 5 A.DAT B.DAT)
[ "$out" = "B.DAT:1: 5 Hangar, N/S at 20,250" ] || fail "find with an area: $out"
"$tool" find balloon A.DAT B.DAT >/dev/null
[ $? -eq 1 ] || fail "find of nothing: not exit 1"
"$tool" find hangar A.DAT MISSING.DAT >/dev/null 2>&1
[ $? -eq 2 ] || fail "find with a missing map: not exit 2"

# stats: a row a map and the totals.
out=$("$tool" stats A.DAT B.DAT | cut -c1-38)
want="file  building hangar gate wall runway
A.DAT        0      2    0    0      1
B.DAT        0      1    1    0      0
TOTAL        0      3    1    0      1"
[ "$out" = "$want" ] || fail "stats:
$out"
out=$("$tool" stats --csv A.DAT C.DAT | tr -d '\r')
want="file,building,hangar,gate,wall,runway,river,lake,mountain,wedge,field,balloon,unknown,total
A.DAT,0,2,0,0,1,0,0,0,0,0,0,0,3
C.DAT,0,0,0,0,0,0,1,0,0,0,0,0,1
,0,2,0,0,1,0,1,0,0,0,0,0,4"
[ "$out" = "$want" ] || fail "stats --csv:
$out"
finish "edit, find and stats"
