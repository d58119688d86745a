#!/usr/bin/env bash
# Any size the terminal reports is safe: the editor starts at 32768 rows and at 40000 columns,
# lives through a resize to 32768 rows and to 10000 x 10000 with its memory bounded, and keeps
# its edits; back at 80 x 25 the screen is whole and keys work.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

work=$TEST_TMPDIR
cp "$here/../../examples/AIRFIELD.DAT" "$work/MAP01.DAT"
pidfile=$work/editor.pid

tmux_start 80 25
tty=$(tmx display-message -p -t main '#{pane_tty}')

# The size the editor's terminal reports, set as tmux would after a resize.
report_size() { # ROWS COLUMNS
    stty -F "$tty" rows "$1" cols "$2"
    kill -WINCH "$(cat "$pidfile")" 2>/dev/null || true
}
# Waits until the first screen is drawn: its status line, or, where the plan is taller than
# the pane, the plan's bottom side with its last mark. That side is drawn last; the rows that
# the pane does not have wrap and scroll the status line away.
wait_for_first_screen() {
    local tries=100
    until screen_text | grep -qE -- 'Type H for Help\.|255-*\+$'; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "timed out waiting for the first screen"
        sleep 0.05
    done
}
editor_rss_kb() {
    awk '/^VmRSS/ { print $2 }' "/proc/$(cat "$pidfile")/status"
}

for size in "32768 80" "25 40000" "32768 40000"; do
    set -- $size
    tmux_run "clear; cd '$work'; stty rows $1 cols $2; sh -c 'echo \$\$ >$pidfile; exec \"$GRIDWARD_BIN\" MAP01.DAT'; echo EXIT=\$?; stty rows 25 cols 80"
    wait_for_first_screen
    tmux_keys Escape
    wait_for "EXIT=0"
done

tmux_run "clear; cd '$work'; sh -c 'echo \$\$ >$pidfile; exec \"$GRIDWARD_BIN\" MAP01.DAT'; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys DC # an edit that must not be lost
sleep 0.3
for size in "32768 80" "32768 40000" "10000 10000" "500 1000"; do
    set -- $size
    report_size "$1" "$2"
    sleep 0.5
    kill -0 "$(cat "$pidfile")" || fail "the editor died at $1 x $2"
    rss=$(editor_rss_kb)
    [ "$rss" -lt 200000 ] || fail "the editor holds $rss KB at $1 rows x $2 columns"
done
report_size 25 80
tmux_keys d
wait_for "[EGA]"
expect_row 1 " IDX  OBJ  DESCRIPTION                        X     Y         FILE"
tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
echo "PASS"
