#!/usr/bin/env bash
# A map exported for Tiled, opened in the real Tiled on a private X server with the project
# that names gridward-map's object types file: the screenshot shows the kinds in their
# colours (buildings, runways, rivers, fields, balloons), so Tiled took the types. The shot
# is kept in GRIDWARD_KEEP_SHOTS when that names a folder. Exit status 77 when Tiled, Xvfb,
# xdotool or imagemagick is missing.
# Usage: tiled_screen_test.sh GRIDWARD_MAP SOURCE_DIR
set -u
tool=$1
src=$2
export GRIDWARD_BIN=$tool
# shellcheck source=../terminal/xvfb.sh
source "$src/tests/terminal/xvfb.sh"
x_require tiled Xvfb xdotool import convert
work=$X_TMPDIR/tiled
mkdir -p "$work/home" && cd "$work" || exit 1
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 run

"$tool" export --format tmx -o AIRFIELD.tmx "$src/examples/AIRFIELD.DAT" || fail "export"
"$tool" tiled-types -o gridward-types.xml || fail "tiled-types"
echo '{ "folders": ["."], "objectTypesFile": "gridward-types.xml" }' >maps.tiled-project
# Tiled opens a project from its last session: the session names the project and the map.
echo '{ "project": "maps.tiled-project", "openFiles": ["AIRFIELD.tmx"], "activeFile": "AIRFIELD.tmx" }' \
  >maps.tiled-session
mkdir -p config/mapeditor.org
printf '[Project]\nLastSession=%s/maps.tiled-session\n' "$work" >config/mapeditor.org/tiled.conf

x_start
tiled >tiled.log 2>&1 &
TERM_PID=$! # x_cleanup ends it with the server
# The kinds' colours: building, runway, river, field, balloon.
colours="FF5555 5555FF 00AAFF 55FF55 FF55FF"
for _ in $(seq 60); do
  sleep 0.5
  xdotool search --name 'AIRFIELD' >/dev/null 2>&1 || continue
  import -window root shot.png 2>/dev/null || continue
  histogram=$(convert shot.png -format %c histogram:info:-)
  missing=""
  for colour in $colours; do
    [ "$(grep -ci "#$colour " <<<"$histogram")" -gt 0 ] || missing+=" $colour"
  done
  [ -z "$missing" ] && break
done
if [ -n "${GRIDWARD_KEEP_SHOTS:-}" ] && [ -d "$GRIDWARD_KEEP_SHOTS" ]; then
  cp shot.png "$GRIDWARD_KEEP_SHOTS/tiled-airfield.png"
fi
[ -e shot.png ] || fail "Tiled showed no window named AIRFIELD: $(tail -3 tiled.log)"
[ -z "$missing" ] || fail "the screenshot lacks the kinds' colours:$missing"
echo "Tiled shows the map's kinds in their colours"
