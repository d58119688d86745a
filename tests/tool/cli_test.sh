#!/usr/bin/env bash
# The built gridward-map program: exit statuses, messages on standard error, and
# SVG plans that a real XML parser accepts.
# Usage: cli_test.sh GRIDWARD_MAP SOURCE_DIR
set -u
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
tool=$1
src=$2
if ! command -v xmllint >/dev/null 2>&1; then
  echo "xmllint is not installed (Debian: libxml2-utils); skipping"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-map-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
example=$src/examples/AIRFIELD.DAT
fixtures=$src/tests/fixtures/tool


# expect STATUS STDOUT STDERR -- COMMAND...: runs the command and compares all three.
expect() {
  local status=$1 out=$2 err=$3
  shift 4
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$*: exit status $got, wanted $status"
  [ "$(cat "$work/out")" = "$out" ] || fail "$*: standard output: $(head -c 300 "$work/out")"
  [ "$(cat "$work/err")" = "$err" ] || fail "$*: standard error: $(head -c 300 "$work/err")"
}

# svg_count FILE XPATH: a number the XPath expression gives for the picture.
svg_count() {
  xmllint --xpath "$2" "$1" 2>/dev/null
}

# --help, --version and usage errors.
"$tool" --help >"$work/out" 2>"$work/err"
[ $? -eq 0 ] || fail "--help: exit status"
head -n 1 "$work/out" | grep -q '^Usage: gridward-map list' || fail "--help: no usage on standard output"
[ -s "$work/err" ] && fail "--help: writes to standard error"
expect 0 "gridward-map $(sed -n 's/^project(gridward VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" "" -- "$tool" --version
for args in "" "draw $example" "list" "list --scheme vga $example" "list -o x.svg $example" "render --bogus $example"; do
  # shellcheck disable=SC2086
  "$tool" $args >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args': exit status $status, wanted 2"
  [ -s "$work/out" ] && fail "'$args': writes to standard output"
  [ "$(wc -l <"$work/err")" -eq 2 ] || fail "'$args': not two lines on standard error"
  head -n 1 "$work/err" | grep -q '^gridward-map: ' || fail "'$args': no problem named first"
  tail -n 1 "$work/err" | grep -qx "Try 'gridward-map --help'." || fail "'$args': no pointer to --help"
done

# A missing map file is reported and never created.
for command in list export render; do
  expect 1 "" "gridward-map: $work/NOPE.DAT: No such file or directory" -- "$tool" "$command" "$work/NOPE.DAT"
  [ -e "$work/NOPE.DAT" ] && fail "$command created the missing map file"
done
expect 1 "" "gridward-map: $work/no/MAP.DAT: No such file or directory" -- "$tool" list "$work/no/MAP.DAT"

# The example map's list and CSV.
"$tool" list "$example" >"$work/list" || fail "list: exit status"
cmp -s "$work/list" "$fixtures/AIRFIELD.list" || fail "list differs from the fixture"
"$tool" export "$example" >"$work/csv" || fail "export: exit status"
cmp -s "$work/csv" "$fixtures/AIRFIELD.csv" || fail "export differs from the fixture"

# Export, then import through a pipe, gives the same bytes.
"$tool" export --scheme hga "$example" | "$tool" import --scheme hga - "$work/COPY.DAT" ||
  fail "import from standard input: exit status"
cmp -s "$work/COPY.DAT" "$example" || fail "export then import changed the map"

# A refused import names the line and leaves the map file as it was.
cp "$example" "$work/KEEP.DAT"
printf 'code,x,y\n3,10,10\n5,300,10\n' >"$work/bad.csv"
expect 1 "" "gridward-map: $work/bad.csv:3: x 300 is out of range 0 to 255" -- \
  "$tool" import "$work/bad.csv" "$work/KEEP.DAT"
cmp -s "$work/KEEP.DAT" "$example" || fail "a refused import changed the map file"
expect 1 "" "gridward-map: $work/none.csv: No such file or directory" -- \
  "$tool" import "$work/none.csv" "$work/KEEP.DAT"

# The plan is well-formed SVG with one object group per entry.
"$tool" render "$example" >"$work/plan.svg" || fail "render: exit status"
xmllint --noout "$work/plan.svg" || fail "render: not well-formed XML"
objects=$(svg_count "$work/plan.svg" "count(//*[local-name()='g'][@class='object'])")
[ "$objects" = 28 ] || fail "render: $objects object groups, wanted 28"
labels=$(svg_count "$work/plan.svg" "count(//*[local-name()='g'][@class='labels']/*[local-name()='text'][@class='label'])")
[ "$labels" = 28 ] || fail "render: $labels entry numbers, wanted 28"
rows=$(svg_count "$work/plan.svg" "count(//*[local-name()='g'][@class='entry'])")
[ "$rows" = 28 ] || fail "render: $rows rows in the table of entries, wanted 28"
[ "$(svg_count "$work/plan.svg" "local-name(/*)")" = svg ] || fail "render: the root is not svg"

# -o writes the same picture to a file and nothing to standard output.
expect 0 "" "" -- "$tool" render -o "$work/out.svg" "$example"
cmp -s "$work/out.svg" "$work/plan.svg" || fail "render -o differs from standard output"

# A file name with markup characters stays well-formed, and so do codes outside the catalogue.
odd="$work/a<b>&\"c'.DAT"
printf '\007\020\020\377\040\040\003\200\200' >"$odd"
"$tool" render --scheme hga "$odd" >"$work/odd.svg" || fail "render of an odd name: exit status"
xmllint --noout "$work/odd.svg" || fail "render of an odd name: not well-formed XML"
title=$(svg_count "$work/odd.svg" "string(/*/*[local-name()='title'])")
[ "$title" = "$(basename "$odd") [HGA]" ] || fail "render: title '$title'"
unknown=$(svg_count "$work/odd.svg" "count(//*[local-name()='g'][@data-kind='unknown'])")
[ "$unknown" = 2 ] || fail "render: $unknown unknown symbols, wanted 2"

# The picture in docs/ is what the tool draws of the example map.
(cd "$src" && "$tool" render examples/AIRFIELD.DAT) >"$work/docs.svg"
cmp -s "$work/docs.svg" "$src/docs/AIRFIELD.svg" ||
  fail "docs/AIRFIELD.svg is out of date: run 'gridward-map render -o docs/AIRFIELD.svg examples/AIRFIELD.DAT' in the source folder"

# A text plan into a pipe: 64 columns and no colour, from a file or from standard input.
"$tool" show "$example" | cmp -s - "$fixtures/AIRFIELD.show" || fail "show into a pipe"
"$tool" show - <"$example" | cmp -s - "$fixtures/AIRFIELD.show" || fail "show of standard input"


finish "gridward-map"
