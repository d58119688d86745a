#!/usr/bin/env bash
# gridward-map diff: its lines for maps with each kind of change (a hangar moved among three,
# a river removed, two objects added), identical maps and maps in another order, its exit
# statuses, --plan; then the git difftool lines of the README and the man page in a scratch
# repository, with and without --trust-exit-code.
# Usage: diff_test.sh GRIDWARD_MAP SOURCE_DIR
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
tool=$1
src=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-diff-XXXXXX")
trap 'rm -rf "$work"' EXIT
old=$src/tests/fixtures/diff-old.dat
new=$src/tests/fixtures/diff-new.dat

out=$("$tool" diff "$old" "$new")
status=$?
[ "$status" -eq 1 ] || fail "diff of maps that differ: exit status $status"
want="- 17 River, N/S at 40,20
+ 22 Mountain, Small Pyramid at 210,200
+ 19 River, E/W at 60,30
> 5 Hangar, N/S from 150,84 to 150,90"
[ "$out" = "$want" ] || fail "diff printed:
$out"
# The other way round, in another scheme: the additions are removals, the move goes back,
# the objects named alike.
out=$("$tool" diff --scheme hga "$new" "$old")
want="- 22 Mountain, Small Pyramid at 210,200
- 19 River, E/W at 60,30
+ 17 River, N/S at 40,20
> 5 Hangar, N/S from 150,90 to 150,84"
[ "$out" = "$want" ] || fail "diff the other way printed:
$out"

# The same objects, in another order: no line, exit 0.
{ tail -c +4 "$old" | head -c 15; head -c 3 "$old"; head -c 238 /dev/zero; } >"$work/ORDER.DAT"
out=$("$tool" diff "$old" "$work/ORDER.DAT")
status=$?
[ "$status" -eq 0 ] && [ -z "$out" ] || fail "maps in another order: status $status, $out"
"$tool" diff "$old" "$work/MISSING.DAT" 2>/dev/null
[ $? -eq 2 ] || fail "a file that cannot be read: not exit status 2"
"$tool" diff "$old" 2>/dev/null
[ $? -eq 2 ] || fail "one file named: not exit status 2"
# Standard input named twice is read once: a usage error, not every object removed.
err=$("$tool" diff - - <"$old" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "diff - -: not exit status 2"
grep -qF "standard input (-) can be read only once" <<<"$err" || fail "diff - - said: $err"
"$tool" show --plan "$old" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--plan taken by show"

# --plan: the new map's plan, 32 columns, with the marks and their key.
out=$("$tool" diff --plan --width 32 "$old" "$new")
[ "$(sed -n '6p' <<<"$out")" = "+--------------------------------+" ] || fail "--plan: no plan after the lines:
$out"
plan=$(sed -n '7,23p' <<<"$out")
grep -qF "|     x +                        |" <<<"$plan" || fail "--plan: the removed river (x) and added river (+) are not marked:
$out"
grep -qF "|                  @             |" <<<"$plan" || fail "--plan: the moved hangar (@) is not marked:
$out"
[ "$(tail -n 1 <<<"$out")" = "+ added   x removed   @ moved here   . moved from" ] || fail "--plan: no key"

# The git difftool lines, as the README and the man page print them (the same in both), in a
# scratch repository, as printed and with --trust-exit-code: two maps that differ are shown
# in turn and the run succeeds; a map that cannot be read stops it.
if command -v git >/dev/null 2>&1; then
  repo=$work/repo
  mkdir -p "$repo/bin" && cd "$repo" || exit 1
  ln -s "$tool" bin/gridward-map
  git init -q . && git config user.email t@example.org && git config user.name test
  cp "$old" MAP01.DAT && cp "$old" MAP02.DAT
  git add MAP01.DAT MAP02.DAT && git commit -q -m old
  cp "$new" MAP01.DAT && cp "$new" MAP02.DAT
  git commit -q -am new
  lines=$(sed -n '/^git config difftool/,/^\.EE$/p' "$src/docs/gridward-map.1" | sed '$d' |
    sed 's/\\-/-/g; s/\\(aq/'"'"'/g')
  [ "$(wc -l <<<"$lines")" -eq 2 ] || fail "the man page's difftool lines are not two: $lines"
  readme_lines=$(grep -E '^    git (config difftool|difftool )' "$src/README.md" | sed 's/^    //')
  [ "$readme_lines" = "$lines" ] || fail "the README's difftool lines are not the man page's:
$readme_lines"
  both=${lines% -- MAP01.DAT} # the same run over every map of the commit
  for variant in "$lines" "$both" "${both/--no-prompt/--no-prompt --trust-exit-code}"; do
    out=$(PATH=$repo/bin:$PATH bash -c "$variant" 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "git difftool exited $status: $variant
$out"
    want=1
    [ "$variant" = "$lines" ] || want=2
    [ "$(grep -cxF "> 5 Hangar, N/S from 150,84 to 150,90" <<<"$out")" -eq "$want" ] ||
      fail "git difftool did not show $want map(s): $variant
$out"
    grep -qF "@ moved here" <<<"$out" || fail "git difftool drew no plan:
$out"
  done
  # Trouble (here a map that is not there to read) still stops a run that trusts the tool.
  git config difftool.gridward.cmd 'gridward-map diff -- "$LOCAL" /nonexistent; [ $? -le 1 ]'
  PATH=$repo/bin:$PATH git difftool --tool=gridward --no-prompt --trust-exit-code HEAD~1 \
    >/dev/null 2>&1 && fail "git difftool went on past a map that could not be read"
fi
finish "diff"
