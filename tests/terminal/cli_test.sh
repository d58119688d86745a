#!/usr/bin/env bash
# The editor's command line without a terminal: --help and --version print to standard
# output and exit 0 (1, with a message, when it cannot be written); -h is --help; an unknown
# option is a usage error; any other word, and every word after --, is a map file name, which
# needs a terminal.
set -euo pipefail

out=$("$GRIDWARD_BIN" --help </dev/null)
grep -q "^Usage: gridward \[--no-mouse\] \[--no-title\] \[--\] \[MAPFILE...\]" <<<"$out" || { echo "FAIL: --help printed: $out"; exit 1; }
[ "$("$GRIDWARD_BIN" -h </dev/null)" = "$out" ] || { echo "FAIL: -h is not --help"; exit 1; }
# Help ends with the environment: every variable the editor's sources read, and the man
# page's ENVIRONMENT section names each too.
root=$(cd "$(dirname "$0")/../.." && pwd)
environment=$(sed -n '/^Environment:$/,$p' <<<"$out")
[ -n "$environment" ] || { echo "FAIL: --help names no environment"; exit 1; }
page=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH [^E]/p' "$root/docs/gridward.1")
for name in $( (grep -rhoE 'getenv\("[A-Z_]+"\)' "$root/src/app" "$root/src/console" "$root/src/editor" \
    "$root/src/terminal" | sed -E 's/getenv\("(.*)"\)/\1/'; echo COMSPEC SHELL) | sort -u); do
    grep -qw -- "$name" <<<"$environment" || { echo "FAIL: --help does not name $name"; exit 1; }
    grep -qw -- "$name" <<<"$page" || { echo "FAIL: gridward(1) ENVIRONMENT does not name $name"; exit 1; }
done

# An unknown option: what is wrong and where to look, exit status 2, no file made.
status=0
err=$("$GRIDWARD_BIN" -x MAP.DAT </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || { echo "FAIL: an unknown option exited $status"; exit 1; }
[ "$err" = "gridward: unknown option '-x'
Try 'gridward --help'." ] || { echo "FAIL: an unknown option said: $err"; exit 1; }
# Its control bytes are shown escaped: an option cannot retitle the window.
status=0
err=$("$GRIDWARD_BIN" $'-\e]0;PWN\a' </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || { echo "FAIL: an unknown option with control bytes exited $status"; exit 1; }
[ "$err" = "gridward: unknown option '-\\x1B]0;PWN\\x07'
Try 'gridward --help'." ] || { echo "FAIL: an option's control bytes were shown as: $err"; exit 1; }

out=$("$GRIDWARD_BIN" --version </dev/null)
[[ $out =~ ^gridward\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: --version printed: $out"; exit 1; }

# Output that cannot be written is a failure with a message, not a silent success.
for option in --help --version; do
    status=0
    err=$("$GRIDWARD_BIN" "$option" </dev/null 2>&1 >/dev/full) || status=$?
    [ "$status" = 1 ] || { echo "FAIL: $option to a full device exited $status"; exit 1; }
    [ "$err" = "gridward: standard output: No space left on device" ] ||
        { echo "FAIL: $option to a full device said: $err"; exit 1; }
done

# After --, "--help" is a file name: without a terminal the editor refuses to start.
status=0
err=$("$GRIDWARD_BIN" -- --help extra </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" = 1 ] || { echo "FAIL: exit status $status for a name without a terminal"; exit 1; }
[[ $err == gridward:* ]] || { echo "FAIL: no message on standard error: $err"; exit 1; }
[ ! -e extra ] || { echo "FAIL: a file was created"; exit 1; }
echo PASS
