#!/usr/bin/env bash
# gridward-map over a collection, one call beside a shell loop of single calls doing the same
# work: merge of two 85-object maps, edit, find and stats over N maps (10,000 by default);
# then the peak memory of every command that reads maps over all N in one call. CPU is user
# + system seconds from /usr/bin/time; a loop's CPU includes the shell's forks.
# Usage: bench/map_batch.sh [GRIDWARD_MAP] [--maps N]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build-bench/gridward-map
maps=10000
while [ $# -gt 0 ]; do
  case $1 in
  --maps) maps=$2; shift 2 ;;
  *) tool=$1; shift ;;
  esac
done
if [ ! -x "$tool" ]; then
  echo "bench/map_batch.sh: no gridward-map at $tool (bench/run.sh builds build-bench/)" >&2
  exit 1
fi
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
if [ ! -x /usr/bin/time ]; then
  echo "not measured: /usr/bin/time is missing (Debian package time)"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-batch-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# An 85-object map: every code of the catalogue in turn, x = 3i, y = 2i + 10.
{
  echo "object,x,y"
  for i in $(seq 0 84); do echo "$((i % 31 + 1)),$((3 * i)),$((2 * i + 10))"; done
} >full.csv
"$tool" import full.csv BASE.DAT
# Ours moves the first ten objects, theirs the last ten and removes one: a clean merge.
"$tool" export BASE.DAT | awk -F, -v OFS=, 'NR > 1 && NR <= 11 { $4 += 1 } 1' | "$tool" import - OURS.DAT
"$tool" export BASE.DAT | awk -F, -v OFS=, 'NR > 75 { $5 += 1 } NR != 40' | "$tool" import - THEIRS.DAT
mkdir maps
for i in $(seq -w 1 "$maps"); do cp BASE.DAT "maps/M$i.DAT"; done
names=(maps/*.DAT)

# cpu COMMAND...: "CPU-SECONDS PEAK-KIB" of the command, its output thrown away.
cpu() {
  /usr/bin/time -o time.txt -f '%U %S %M' "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.3f %d", $1 + $2, $3 }' time.txt
}
# loop SUBCOMMAND ARGS...: the same subcommand once per map, from a shell loop.
loop() {
  cpu bash -c 'tool=$1; shift; sub=$1; shift; n=$1; shift; args=("${@:1:n}"); shift "$n"
    for m in "$@"; do "$tool" "$sub" "${args[@]}" "$m" >/dev/null 2>&1 || true; done' _ \
    "$tool" "$@"
}
row() { # NAME ONE-CALL LOOP
  local one=${2% *} looped=${3% *}
  printf '%-34s %10s %12s %8s\n' "$1" "$one" "$looped" \
    "$(awk -v a="$one" -v b="$looped" 'BEGIN { if (a > 0) printf "%.0f x", b / a; else print "-" }')"
}

echo "== gridward-map over $maps maps: one call beside a shell loop of single calls"
printf '%-34s %10s %12s %8s\n' "" "CPU s" "loop CPU s" "faster"
merge_one=$(cpu "$tool" merge -o MERGED.DAT BASE.DAT OURS.DAT THEIRS.DAT)
merge_loop=$(cpu bash -c 'for _ in $(seq 100); do "$1" merge -o MERGED.DAT BASE.DAT OURS.DAT THEIRS.DAT; done' _ "$tool")
printf '%-34s %10s %12s\n' "merge of two 85-object maps" "${merge_one% *}" "${merge_loop% *} (100 calls)"
row "edit --object 5 --move 1,0" "$(cpu "$tool" edit --object 5 --move 1,0 "${names[@]}")" \
  "$(loop edit 4 --object 5 --move 1,0 "${names[@]}")"
row "edit --dry-run --rotate 90" "$(cpu "$tool" edit --dry-run --rotate 90 "${names[@]}")" \
  "$(loop edit 3 --dry-run --rotate 90 "${names[@]}")"
row "find hangar" "$(cpu "$tool" find hangar "${names[@]}")" \
  "$(cpu bash -c 'for m in "${@:2}"; do "$1" find hangar "$m" >/dev/null; done' _ "$tool" "${names[@]}")"
row "stats" "$(cpu "$tool" stats "${names[@]}")" "$(loop stats 0 "${names[@]}")"

echo
echo "== Peak memory of one call over $maps maps"
printf '%-34s %10s\n' "" "peak KiB"
for command in "list" "text" "show --width 64" "check" "export" "find hangar" "stats" \
  "stats --csv" "edit --dry-run --mirror x" "edit --mirror x"; do
  # export takes one map: its peak is that of one call
  if [ "$command" = export ]; then
    peak=$(cpu "$tool" export --format tmj "${names[0]}")
    command="export --format tmj (one map)"
  else
    # shellcheck disable=SC2086 # the subcommand's words
    peak=$(cpu "$tool" $command "${names[@]}")
  fi
  printf '%-34s %10s\n' "gridward-map $command" "${peak#* }"
done
peak=$(cpu "$tool" merge -o MERGED.DAT BASE.DAT OURS.DAT THEIRS.DAT)
printf '%-34s %10s\n' "gridward-map merge" "${peak#* }"
