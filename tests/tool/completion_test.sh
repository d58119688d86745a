#!/usr/bin/env bash
# The bash completion of gridward-map: what it offers after each kind of word.
# Usage: completion_test.sh SOURCE_DIR
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
src=$1
if [ -r /usr/share/bash-completion/bash_completion ]; then
  # shellcheck disable=SC1091
  . /usr/share/bash-completion/bash_completion
fi
# shellcheck disable=SC1091
. "$src/completion/gridward-map.bash"

work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir maps
touch MAP01.DAT map02.dat notes.txt plan.svg objects.csv

# offers "WANTED" WORDS...: completing the last word offers exactly WANTED (sorted).
offers() {
  local wanted=$1
  shift
  COMP_WORDS=(gridward-map "$@")
  COMP_CWORD=$#
  COMP_LINE="gridward-map $*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _gridward_map
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's:/$::' | sort | xargs)
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: gridward-map $*: offered '$got', wanted '$wanted'"
    failures=$((failures + 1))
  fi
}

offers "check diff edit export find import list merge render show stats text tiled-types" ""
offers "render" "re"
offers "--help --scheme --version" "--"
offers "cga ega hga" list --scheme ""
offers "ega" render --scheme=e
offers "-- --help --scheme" list -
offers "-- --help --output --scheme" render --
offers "MAP01.DAT map02.dat maps" list ""
offers "MAP01.DAT map02.dat maps" --scheme hga text ""
offers "maps objects.csv" import ""
offers "MAP01.DAT map02.dat maps" import objects.csv ""
offers "maps plan.svg" render -o ""
offers "notes.txt" list n
offers "-- --help --scheme --width" show --
offers "MAP01.DAT map02.dat maps" show --width 32 ""
offers "-- --help --quiet --scheme" check -
offers "MAP01.DAT map02.dat maps" check MAP01.DAT ""
offers "-- --help --plan --scheme --width" diff -
offers "MAP01.DAT map02.dat maps" diff MAP01.DAT ""
# The commands for collections and Tiled, and the values of their options.
touch MAP01.tmx types.xml
offers "MAP01.tmx maps objects.csv" import ""
offers "MAP01.tmx maps" export --format tmx -o ""
offers "maps types.xml" tiled-types -o ""
offers "MAP01.DAT map02.dat maps" merge -o ""
offers "csv tmj tmx" export --format ""
offers "x y" edit --mirror ""
offers "180 270 90" edit --rotate ""
offers "hangar" edit --object ha
offers "hangar" find ha
offers "MAP01.DAT map02.dat maps" find hangar ""
offers "MAP01.DAT map02.dat maps" edit --object hangar --move 0,10 ""
offers "-- --area --delete --dry-run --help --mirror --move --object --replace --rotate --scheme" edit --
offers "--csv" stats --c
rm MAP01.tmx types.xml
# After --, a word that begins with - is a file name.
touch -- -B.DAT -C.CSV
offers "-B.DAT" text -- -
offers "-C.CSV" import -- -
offers "-B.DAT" import -- -C.CSV -

# Names with glob characters stand for themselves: exactly the names that match, once each;
# a name is never run.
mkdir globs && cd globs || exit 1
touch '[x].dat' x.dat 'a*.dat' ab.dat '$(touch PWNED).dat'
offers "[x].dat" list "["
offers "a*.dat ab.dat" list "a"
offers "a*.dat" list "a*"
COMP_WORDS=(gridward-map list "") COMP_CWORD=2 COMP_LINE="gridward-map list " COMP_POINT=18 COMPREPLY=()
_gridward_map
[ "${#COMPREPLY[@]}" -eq 5 ] || { echo "FAIL: offered ${#COMPREPLY[@]} names of 5"; failures=$((failures + 1)); }
[ ! -e PWNED ] || { echo "FAIL: a file name was run"; failures=$((failures + 1)); }
cd .. || exit 1

finish "completion"
