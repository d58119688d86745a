#!/usr/bin/env bash
# gridward-map and the real Tiled, headless: a map exported as TMX and as TMJ, converted by
# Tiled to the other format and back (tiled --export-map), imported, gives the same 256 bytes;
# an object moved in the TMX text comes back moved; one moved off the map is refused by
# name and nothing is written. Exit status 77 when Tiled is not installed.
# Usage: tiled_test.sh GRIDWARD_MAP SOURCE_DIR
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
tool=$1
src=$2
if ! command -v tiled >/dev/null 2>&1; then
  echo "skipped: Tiled is not installed (Debian package tiled)"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-tiled-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# Tiled headless, with settings of its own in the scratch folder.
export QT_QPA_PLATFORM=offscreen HOME=$work XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -m 700 run
convert_map() { # FORMAT FROM TO
  tiled --export-map "$1" "$2" "$3" >tiled.log 2>&1 || fail "tiled --export-map $*: $(cat tiled.log)"
}
example=$src/examples/AIRFIELD.DAT
cp "$example" MAP01.DAT
printf '\377\000\000' | dd of=MAP01.DAT bs=1 seek=84 conv=notrunc status=none # an empty entry

for scheme in cga hga; do
  "$tool" export --scheme "$scheme" --format tmx -o a.tmx MAP01.DAT || fail "export tmx"
  convert_map json a.tmx b.tmj
  convert_map tmx b.tmj c.tmx
  for file in b.tmj c.tmx; do
    rm -f back.dat
    "$tool" import --scheme "$scheme" "$file" back.dat || fail "import of Tiled's $file"
    cmp -s back.dat MAP01.DAT || fail "$scheme: Tiled's $file is not the same map: $(cmp back.dat MAP01.DAT)"
  done
done
"$tool" export --format tmj -o d.tmj MAP01.DAT && convert_map tmx d.tmj e.tmx
"$tool" import e.tmx back.dat && cmp -s back.dat MAP01.DAT || fail "TMJ through Tiled's TMX is not the same map"

# The hangar at 150,60 is Tiled's y 195 (north up); moved to y 185 in the text, it is at 150,70.
grep -q 'type="hangar" x="150" y="195"' c.tmx || fail "no hangar at Tiled's 150,195 in c.tmx"
sed '0,/type="hangar" x="150" y="195"/s//type="hangar" x="150" y="185"/' c.tmx >moved.tmx
"$tool" import moved.tmx moved.dat || fail "import of the moved hangar"
[ "$("$tool" diff MAP01.DAT moved.dat)" = "> 5 Hangar, N/S from 150,60 to 150,70" ] ||
  fail "the moved hangar: $("$tool" diff MAP01.DAT moved.dat)"
# Off the map: refused by name (c.tmx has the Hercules names), the map file untouched.
cp MAP01.DAT kept.dat
sed '0,/type="hangar" x="150" y="195"/s//type="hangar" x="300" y="195"/' c.tmx >off.tmx
out=$("$tool" import off.tmx kept.dat 2>&1)
[ $? -eq 1 ] || fail "an object off the map: not exit 1"
grep -qF 'off.tmx: object 6 (Hangar, N/S, Grey): at x 300, y 195, outside the map (0-255)' <<<"$out" ||
  fail "an object off the map: $out"
cmp -s kept.dat MAP01.DAT || fail "a refused import wrote the map"

# The object types file is XML that Tiled's project can name.
"$tool" tiled-types -o types.xml || fail "tiled-types"
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout types.xml || fail "tiled-types wrote no well-formed XML"
fi
grep -q '<objecttype name="hangar" color="#' types.xml || fail "no hangar type: $(head types.xml)"
finish "Tiled"
