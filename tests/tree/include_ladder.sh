#!/usr/bin/env bash
# The folders of src/ form a ladder: a file includes only its own folder and folders below it,
# and no chain of includes comes back to where it started.
# Usage: include_ladder.sh [SOURCE_ROOT]   (default: the tree this script lives in)
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root/src" || { echo "include_ladder: no src/ in $root" >&2; exit 2; }

# Bottom to top; folders on one line are side by side and may not include each other.
ladder=(
  "base"
  "console"
  "terminal"
  "mapfile"
  "catalogue"
  "plan"
  "editor"
  "app tools"
)

# The real terminal is reached only from the wiring (app/) and the benchmarks: the layers
# above it see the console alone.
terminal_refused="mapfile catalogue plan editor"

declare -A level
for i in "${!ladder[@]}"; do
  for folder in ${ladder[$i]}; do level[$folder]=$i; done
done

status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r file; do
  from=${file%%/*}
  if [ -z "${level[$from]+set}" ]; then
    echo "src/$file: folder '$from' has no place on the ladder"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    to=${target%%/*}
    printf '%s %s\n' "$file" "$target" >>"$edges"
    [ "$to" = "$from" ] && continue
    if [ "$to" = terminal ] && [[ " $terminal_refused " == *" $from "* ]]; then
      echo "src/$file:$line: $from/ includes $target: only app/ reaches terminal/"
      status=1
      continue
    fi
    if [ -z "${level[$to]+set}" ]; then
      echo "src/$file:$line: includes $target, from a folder that has no place on the ladder"
      status=1
    elif [ "${level[$to]}" -ge "${level[$from]}" ]; then
      echo "src/$file:$line: $from/ includes $target, which is not below it"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

# A cycle among files (a header that comes back to itself through others).
cycle=$(awk '
  { out[$1] = out[$1] " " $2; nodes[$1] = 1 }
  function visit(n, path,   parts, k, m) {
    if (state[n] == 1) { found = path " -> " n; return 1 }
    if (state[n] == 2) return 0
    state[n] = 1
    m = split(out[n], parts, " ")
    for (k = 1; k <= m; k++) if (visit(parts[k], path " -> " n)) return 1
    state[n] = 2
    return 0
  }
  END { for (n in nodes) if (visit(n, "")) { print substr(found, 5); exit } }
' "$edges")
if [ -n "$cycle" ]; then
  echo "include cycle: $cycle"
  status=1
fi

[ "$status" -eq 0 ] && echo "include ladder: ${ladder[*]}: every include runs down"
exit "$status"
