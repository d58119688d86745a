#!/usr/bin/env bash
# The built gridward-map in pipes, with limits and hostile input: - and pipes in and out,
# full and closed outputs, outputs that would destroy an input, a file-size limit,
# endless CSV, control characters echoed, names XML cannot hold, numbers out of range,
# and the text form in git.
# Usage: streams_test.sh GRIDWARD_MAP SOURCE_DIR
set -u -o pipefail
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
tool=$1
src=$2
for needed in xmllint git timeout; do
  if ! command -v "$needed" >/dev/null 2>&1; then
    echo "$needed is not installed (Debian: libxml2-utils, git, coreutils); skipping"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/gridward-map-streams-XXXXXX")
trap 'rm -rf "$work"' EXIT
map=$src/examples/AIRFIELD.DAT


# check STATUS ERR -- COMMAND...: the exit status and the whole of standard error.
check() {
  local status=$1 err=$2
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$*: exit status $got, wanted $status ($(head -c 200 "$work/err"))"
  [ "$(cat "$work/err")" = "$err" ] || fail "$*: standard error: $(head -c 300 "$work/err")"
}

# --- Standard input and pipes, for every subcommand that reads a map.
# The same output whatever the map is read from; a plan's title names where that was.
untitled() {
  grep -v '^<title>\|class="title"' "$1"
}
for command in list export text render; do
  "$tool" "$command" "$map" >"$work/want" || fail "$command $map: exit status"
  "$tool" "$command" - <"$map" >"$work/got" || fail "$command - < map: exit status"
  cmp -s <(untitled "$work/want") <(untitled "$work/got") || fail "$command -: differs from the named file"
  cat "$map" | "$tool" "$command" - | cat >"$work/got" || fail "$command - on pipes in and out: exit status"
  cmp -s <(untitled "$work/want") <(untitled "$work/got") || fail "$command - on pipes in and out: differs"
  cat "$map" | "$tool" "$command" /dev/stdin >"$work/got" || fail "$command /dev/stdin: exit status"
  cmp -s <(untitled "$work/want") <(untitled "$work/got") || fail "$command /dev/stdin: differs"
  "$tool" "$command" <(cat "$map") >"$work/got" || fail "$command <(...): exit status"
  cmp -s <(untitled "$work/want") <(untitled "$work/got") || fail "$command <(...): differs"
done
# A map longer than a list can hold, on a pipe: read as far as needed, then done.
# The writer may then find the pipe closed; only the reader's status counts.
head -c 100000 /dev/urandom | cat "$map" - 2>/dev/null | timeout 10 "$tool" list - >/dev/null
[ "${PIPESTATUS[2]}" -eq 0 ] || fail "list of a long stream: exit status"

# render -o - and import's MAPFILE - are standard output.
"$tool" render "$map" >"$work/want.svg"
(cd "$work" && "$tool" render -o - "$map" >got.svg) || fail "render -o -: exit status"
cmp -s "$work/want.svg" "$work/got.svg" || fail "render -o -: differs from standard output"
[ -e "$work/-" ] && fail "render -o - made a file named -"
"$tool" export "$map" | "$tool" import - - | cmp -s - "$map" || fail "export | import - - | differs from the map"
"$tool" export "$map" >"$work/map.csv"
"$tool" import "$work/map.csv" >(cat >"$work/fromfd.DAT") || fail "import to a process substitution: exit status"
for _ in $(seq 50); do # the substituted process finishes on its own time
  cmp -s "$work/fromfd.DAT" "$map" && break
  sleep 0.1
done
cmp -s "$work/fromfd.DAT" "$map" || fail "import to a process substitution: differs"
# A map is binary, and not written to a terminal.
if command -v script >/dev/null 2>&1; then
  script -qec "\"$tool\" import \"$work/map.csv\" -; echo status=\$?" /dev/null >"$work/tty" 2>&1
  grep -q 'a map file is not written to a terminal' "$work/tty" || fail "import to a terminal: $(head -c 200 "$work/tty")"
  grep -q 'status=1' "$work/tty" || fail "import to a terminal: exit status"
fi

# --- A full or closed output is a failure with exit status 1, never a silent success.
for args in "list $map" "export $map" "text $map" "render $map" "render -o - $map" "--help" "--version"; do
  # shellcheck disable=SC2086
  check 1 "gridward-map: standard output: No space left on device" -- sh -c '"$0" "$@" >/dev/full' "$tool" $args
done
check 1 "gridward-map: /dev/full: No space left on device" -- "$tool" render -o /dev/full "$map"
check 1 "gridward-map: /dev/full: No space left on device" -- "$tool" import "$work/map.csv" /dev/full
# A reader that has gone (| head) ends the tool quietly, by SIGPIPE, as the usual filters end.
mkfifo "$work/fifo"
exec 7<>"$work/fifo" 8>"$work/fifo" # a pipe whose one reader then goes
exec 7<&-
for args in "list $map" "render $map" "render -o $work/fifo $map"; do
  # shellcheck disable=SC2086
  check 141 "" -- sh -c '"$0" "$@" >&8' "$tool" $args
done
exec 8>&-

# --- Output never destroys input.
printf 'line 1\nline 2\n' >"$work/log.txt"
"$tool" render -o /dev/stdout "$map" >>"$work/log.txt" || fail "render -o /dev/stdout >> log: exit status"
{ printf 'line 1\nline 2\n'; cat "$work/want.svg"; } | cmp -s - "$work/log.txt" ||
  fail "render -o /dev/stdout >> log did not append to the log"
printf 'line 1\n' >"$work/err.log"
"$tool" render -o /dev/stderr "$map" 2>>"$work/err.log" || fail "render -o /dev/stderr 2>> log: exit status"
{ printf 'line 1\n'; cat "$work/want.svg"; } | cmp -s - "$work/err.log" ||
  fail "render -o /dev/stderr 2>> log did not append to the log"
cp "$map" "$work/MAP.DAT"
chmod 640 "$work/MAP.DAT"
check 1 "gridward-map: $work/MAP.DAT: input file is output file" -- "$tool" render -o "$work/MAP.DAT" "$work/MAP.DAT"
check 1 "gridward-map: standard output: input file is output file" -- sh -c '"$0" render "$1" >>"$1"' "$tool" "$work/MAP.DAT"
ln -s MAP.DAT "$work/LINK.DAT"
check 1 "gridward-map: $work/LINK.DAT: input file is output file" -- "$tool" render -o "$work/LINK.DAT" - <"$work/MAP.DAT"
check 1 "gridward-map: $work/MAP.DAT: input file is output file" -- "$tool" import "$work/MAP.DAT" "$work/MAP.DAT"
cmp -s "$work/MAP.DAT" "$map" || fail "an output refused as an input changed the input"
# A regular output is replaced whole when complete: mode kept, a link stays a link.
"$tool" import "$work/map.csv" "$work/LINK.DAT" || fail "import through a link: exit status"
[ -L "$work/LINK.DAT" ] || fail "import replaced the link with a file"
[ "$(stat -c %a "$work/MAP.DAT")" = 640 ] || fail "import changed the map file's mode"
cmp -s "$work/MAP.DAT" "$map" || fail "import through a link: the map differs"
# A file with a second name (a hard link) is written in place, so both names keep it.
cp "$map" "$work/ONE.DAT"
ln "$work/ONE.DAT" "$work/TWO.DAT"
printf 'object,x,y\n1,2,3\n' >"$work/hard.csv"
"$tool" import "$work/hard.csv" "$work/TWO.DAT" || fail "import to a hard link: exit status"
cmp -s "$work/ONE.DAT" "$work/TWO.DAT" || fail "import to a hard link parted the two names"
[ "$(stat -c %h "$work/ONE.DAT")" = 2 ] || fail "import to a hard link broke the link"
[ "$("$tool" text "$work/ONE.DAT")" = "1 Building, Red House w/Roof: X 2, Y 3" ] ||
  fail "import to a hard link: $("$tool" text "$work/ONE.DAT")"
rm -f "$work/ONE.DAT" "$work/TWO.DAT" "$work/hard.csv"
# A link to a file not made yet: the file is made where it leads, and the link stays.
ln -s NEW.DAT "$work/DANGLING.DAT"
"$tool" import "$work/map.csv" "$work/DANGLING.DAT" || fail "import through a dangling link: exit status"
[ -L "$work/DANGLING.DAT" ] || fail "import replaced the dangling link with a file"
cmp -s "$work/NEW.DAT" "$map" || fail "import through a dangling link: the map differs"
rm -f "$work/DANGLING.DAT" "$work/NEW.DAT"
# The longest name a file may have: its temporary file's name is cut to fit.
long=$(printf 'L%.0s' $(seq 1 251)).DAT
"$tool" import "$work/map.csv" "$work/$long" || fail "import to a name of 255 bytes: exit status"
cmp -s "$work/$long" "$map" || fail "import to a name of 255 bytes: the map differs"
rm -f "$work/$long"
ls -A "$work" | grep -q '^\.' && fail "a temporary file was left: $(ls -A "$work" | grep '^\.')"

# --- A folder that takes no new file, holding files that may be written: they are
# rewritten in place, as the editor saves; a new file there is refused. As root, the
# checks run as nobody, for whom the folder's permissions count.
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
locked=$(mktemp -d "${TMPDIR:-/tmp}/gridward-map-locked-XXXXXX")
chmod 755 "$locked"
if ! "${as_user[@]}" "$tool" --version >/dev/null 2>&1 || ! "${as_user[@]}" test -x "$locked"; then
  echo "note: the folder without write permission is not checked (no unprivileged user here)"
  rm -rf "$locked"
else
  cp "$map" "$locked/MAP.DAT"
  { cat "$map"; printf 'TAIL'; } >"$locked/KEEP.DAT"
  echo old >"$locked/plan.svg"
  printf 'object,x,y\n1,2,3\n' >"$locked/one.csv"
  chmod 666 "$locked"/*.DAT "$locked/plan.svg"
  chmod 555 "$locked"
  "${as_user[@]}" "$tool" import "$locked/one.csv" "$locked/MAP.DAT" ||
    fail "import into a folder without write permission: exit status"
  [ "$("$tool" text "$locked/MAP.DAT")" = "1 Building, Red House w/Roof: X 2, Y 3" ] ||
    fail "import into a folder without write permission: $("$tool" text "$locked/MAP.DAT")"
  [ "$(wc -c <"$locked/MAP.DAT")" = 256 ] || fail "import in place: not 256 bytes"
  "${as_user[@]}" "$tool" import "$locked/one.csv" "$locked/KEEP.DAT" || fail "import in place, tail: exit status"
  [ "$(tail -c 4 "$locked/KEEP.DAT")" = TAIL ] || fail "import in place lost the bytes past the map"
  "${as_user[@]}" "$tool" render -o "$locked/plan.svg" "$map" || fail "render in place: exit status"
  cmp -s "$locked/plan.svg" "$work/want.svg" || fail "render in place: the picture differs"
  check 1 "gridward-map: $locked/NEW.DAT: Permission denied" -- "${as_user[@]}" "$tool" import "$locked/one.csv" "$locked/NEW.DAT"
  # A sticky folder, as /tmp: another owner's file cannot be replaced, only written.
  chmod 1777 "$locked"
  if [ "$(id -u)" = 0 ]; then
    cp "$map" "$locked/MAP.DAT"
    "${as_user[@]}" "$tool" import "$locked/one.csv" "$locked/MAP.DAT" ||
      fail "import into another owner's file in a sticky folder: exit status"
    [ "$("$tool" text "$locked/MAP.DAT")" = "1 Building, Red House w/Roof: X 2, Y 3" ] ||
      fail "import into a sticky folder: $("$tool" text "$locked/MAP.DAT")"
  fi
  chmod 755 "$locked"
  rm -rf "$locked"
fi

# --- Limits: a file-size limit is an error, not a signal; endless CSV ends early.
# A map file of 2048 bytes: the bytes past the map are kept, so its new form is too large.
{ cat "$map"; head -c 1792 /dev/zero; } >"$work/KEEP.DAT"
cp "$work/KEEP.DAT" "$work/KEPT.DAT"
(
  ulimit -f 1 # 1024 bytes
  check 1 "gridward-map: $work/plan.svg: File too large" -- "$tool" render -o "$work/plan.svg" "$map"
  [ -e "$work/plan.svg" ] && fail "a failed render left $work/plan.svg"
  check 1 "gridward-map: $work/KEEP.DAT: File too large" -- "$tool" import "$work/map.csv" "$work/KEEP.DAT"
  exit "$failures"
) || failures=$?
cmp -s "$work/KEEP.DAT" "$work/KEPT.DAT" || fail "a failed import changed the map file"
check 1 "gridward-map: standard input:1: the line is longer than 65536 bytes" -- timeout 20 sh -c '"$0" import - "$1" </dev/zero' "$tool" "$work/Z.DAT"
check 1 "gridward-map: /dev/zero:1: the line is longer than 65536 bytes" -- timeout 20 "$tool" import /dev/zero "$work/Z.DAT"
check 1 "gridward-map: standard input:87: more than 85 objects (a map file holds 85)" -- timeout 20 sh -c '{ echo code,x,y; yes 3,10,10; } | "$0" import - "$1"' "$tool" "$work/Z.DAT"
check 1 "gridward-map: standard input:65538: more than 65536 empty lines in a row" -- timeout 20 sh -c '{ echo code,x,y; yes ""; } | "$0" import - "$1"' "$tool" "$work/Z.DAT"
[ -e "$work/Z.DAT" ] && fail "a refused import made a map file"

# --- Control characters in what the tool echoes are shown escaped.
printf 'code,x,y\n3,\033[2J,10\n' >"$work/esc.csv"
check 1 "gridward-map: $work/esc.csv:2: x \"\\x1B[2J\" is not a number" -- "$tool" import "$work/esc.csv" "$work/Z.DAT"
name=$(printf '%s/\033]0;owned\007.DAT' "$work")
check 1 "gridward-map: $work/\\x1B]0;owned\\x07.DAT: No such file or directory" -- "$tool" list "$name"
"$tool" list "$(printf -- '--\033[31m')" "$map" 2>"$work/err"
head -n 1 "$work/err" | grep -qF "gridward-map: unknown option '--\x1B[31m'" || fail "usage error: $(head -n 1 "$work/err")"

# --- A name XML cannot hold still gives a well-formed picture.
for bytes in '\357\277\276' '\357\277\277' '\355\240\200' '\300\257' '\377' '\001'; do
  odd=$(printf "%s/M$bytes.DAT" "$work")
  cp "$map" "$odd"
  "$tool" render "$odd" >"$work/odd.svg" || fail "render of a name with $bytes: exit status"
  xmllint --noout "$work/odd.svg" 2>/dev/null || fail "render of a name with $bytes: not well-formed XML"
  rm -f "$odd"
done

# --- Numbers out of range say so; too small is 0.
printf 'code,x,y\n3,1e400,10\n' >"$work/big.csv"
check 1 "gridward-map: $work/big.csv:2: x 1e400 is out of range 0 to 255" -- "$tool" import "$work/big.csv" "$work/Z.DAT"
printf 'code,x,y\n1e400,1,10\n' >"$work/big.csv"
check 1 "gridward-map: $work/big.csv:2: code 1e400 is out of range 1 to 255" -- "$tool" import "$work/big.csv" "$work/Z.DAT"
printf 'code,x,y\n3,1e-400,-1e-400\n' >"$work/tiny.csv"
"$tool" import "$work/tiny.csv" - | "$tool" text - >"$work/tiny.txt" || fail "import of 1e-400: exit status"
[ "$(cat "$work/tiny.txt")" = "1 Building, Red House w/Roof: X 0, Y 0" ] || fail "1e-400: $(cat "$work/tiny.txt")"

# --- git: the text form makes one inserted object one line of git diff.
repo=$work/repo
git init -q "$repo"
cp "$map" "$repo/MAP01.DAT"
(
  cd "$repo" || exit 1
  git config user.email test@example.invalid
  git config user.name test
  git config diff.gridward.textconv "$tool text --"
  # The README's line, which takes the name in any letter case.
  grep -o "echo '[^']*' >> .gitattributes" "$src/README.md" | sed "s/^echo '\(.*\)' >>.*/\1/" >.gitattributes
  cp MAP01.DAT ./-MAP02.DAT
  cp MAP01.DAT ./map03.dat
  git add . && git commit -qm map
  # A name that begins with - reaches the tool as it is, and is still a file name.
  printf '\003\144\144' | dd of=-MAP02.DAT conv=notrunc status=none
  git diff --no-color -U0 -- -MAP02.DAT >"$work/dashed" || echo "FAIL: git diff of -MAP02.DAT"
  grep -qx '+1 Building, Red House w/Roof: X 100, Y 100' "$work/dashed" ||
    echo "FAIL: git diff of -MAP02.DAT: $(cat "$work/dashed")"
  printf '\003\144\144' | dd of=map03.dat conv=notrunc status=none
  git diff --no-color -U0 -- map03.dat | grep -qx '+1 Building, Red House w/Roof: X 100, Y 100' ||
    echo "FAIL: git diff of a lower-case map03.dat is not the text form"
  # One object inserted at entry 3: every later entry moves down one place in the file.
  { head -c 6 MAP01.DAT; printf '\003\144\144'; tail -c +7 MAP01.DAT | head -c 249; } >NEW.DAT
  mv NEW.DAT MAP01.DAT
  git diff --no-color -U0 MAP01.DAT >"$work/diff"
  git show HEAD:MAP01.DAT | "$tool" list - >"$work/shown" || echo "FAIL: git show | list -: exit status"
  cmp -s "$work/shown" <("$tool" list "$src/examples/AIRFIELD.DAT") || echo "FAIL: git show | list -: differs"
) | grep FAIL && failures=$((failures + 1))
changes=$(grep -c '^[-+][^-+]' "$work/diff")
added=$(grep '^+[^+]' "$work/diff")
[ "$changes" = 1 ] || fail "git diff of one inserted object: $changes changed lines: $(cat "$work/diff")"
[ "$added" = "+1 Building, Red House w/Roof: X 100, Y 100" ] || fail "git diff added: $added"
grep -q $'\r' "$work/diff" && fail "git diff shows CR line ends"

# --- A render ended by SIGTERM, SIGINT or SIGHUP while it writes leaves no temporary file
# and dies of the signal. strace holds the sync of the temporary file for a while.
if command -v strace >/dev/null 2>&1; then
  for sig in TERM INT HUP; do
    out=$work/signalled
    rm -rf "$out" && mkdir "$out"
    # A background job starts with SIGINT ignored: the signals are set to their defaults.
    env --default-signal=INT,TERM,HUP strace -f -o /dev/null -e trace=fsync \
      -e inject=fsync:delay_enter=5000000 "$tool" render -o "$out/out.svg" "$map" 2>/dev/null &
    tracer=$!
    for _ in $(seq 100); do
      compgen -G "$out/.out.svg.*" >/dev/null && break
      sleep 0.05
    done
    compgen -G "$out/.out.svg.*" >/dev/null || fail "render: no temporary file while writing"
    pkill -"$sig" -P "$tracer" -x gridward-map || pkill -"$sig" -f "render -o $out/out.svg" -n
    wait "$tracer"
    status=$?
    leftover=$(ls -A "$out")
    [ -z "$leftover" ] || fail "render ended by SIG$sig left: $leftover"
    [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || fail "render ended by SIG$sig: exit status $status"
  done
fi

finish "gridward-map stream"
