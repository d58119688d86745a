#!/usr/bin/env bash
# Each update of the screen reaches the terminal in one write, so that neither the terminal
# nor an ssh link in between ever gets half a frame: the first full screen, a bar move, a
# page, a cut. The editor's writes are watched with strace.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

require_strace

# Thirty records, so that PgDn moves a whole page.
map="$TEST_TMPDIR/MAP30.DAT"
for i in $(seq 1 30); do printf "\\x$(printf %02x $((i % 20 + 1)))\\x$(printf %02x "$i")\\x10"; done >"$map"
truncate -s 256 "$map"
trace="$TEST_TMPDIR/trace"

tmux_start 80 25
# LeakSanitizer cannot look at a traced process; the other tests cover leaks.
tmux_run "cd '$TEST_TMPDIR' && ASAN_OPTIONS=detect_leaks=0 '$strace_bin' -o '$trace' -s 4096 \
-y -e trace=read,write -e signal=none '$GRIDWARD_BIN' MAP30.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys Down
wait_for_row 3 "   2 "
tmux_keys NPage
wait_for_row 2 "  21 "
tmux_keys DC
wait_for_row 10 "  29    7  Wall"
tmux_keys Escape
wait_for "(Y/N)"
tmux_keys y
wait_for "EXIT=0"

# The writes to the terminal (the signal pipe's one-byte wake-ups aside), each with the keys
# read just before it.
writes=$(awk '
    /^read\(0, ".+", [0-9]+\) += [1-9]/ { keys = keys $2 }
    /^write\([0-9]+, "/ && !/^write\([0-9]+, "\\0", 1\)/ {
        print (keys == "" ? "-" : keys) " " length($0); keys = ""
    }' <(terminal_trace "$trace"))

terminal_trace "$trace" >"$trace.terminal"
first=$(grep -n 'IDX  OBJ' "$trace.terminal" | head -1 | cut -d: -f1)
[ -n "$first" ] || fail "no write held the list's header: $(head -c 2000 "$trace.terminal")"
sed -n "${first}p" "$trace.terminal" | grep -q 'Type H for Help\.' ||
    fail "the first screen came in more than one write: $(grep '^write' "$trace.terminal" | head -12)"

# Before the first key, the first screen is all there is: the start-up strings, the modes, the
# clear and the cursor's hiding go out in that same write.
before=$(awk '$1 != "-" { exit } { n++ } END { print n + 0 }' <<<"$writes")
[ "$before" -eq 1 ] || fail "the first screen took $before writes: $(grep '^write' "$trace.terminal" | head -6)"

# Down, PgDn and Del: each key is answered by exactly one write.
for key in '"\\33OB",' '"\\33[6~",' '"\\33[3~",'; do
    count=$(awk -v key="$key" '$1 == key { n++ } END { print n + 0 }' <<<"$writes")
    [ "$count" -eq 1 ] || fail "the key $key was answered by $count writes: $writes"
    followers=$(awk -v key="$key" 'found && $1 == "-" { n++ } $1 != "-" { found = ($1 == key) }
        END { print n + 0 }' <<<"$writes")
    [ "$followers" -eq 0 ] || fail "the key $key was answered by $((followers + 1)) writes: $writes"
done
echo "PASS"
