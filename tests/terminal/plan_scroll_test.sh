#!/usr/bin/env bash
# The list scrolls beside the plan on tmux, which has no left and right margins (whether or
# not the terminal type says it may have them): one entry at a time down past the window's
# end and back up past its top, the screen right after every scroll, cell for cell and in
# colour, with the plan where it was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

cp "$here/../../examples/AIRFIELD.DAT" "$TEST_TMPDIR/AIRFIELD.DAT"

# Polls until the pane's text is the golden screen NAME's (its colours left aside).
wait_for_text() {
    local want tries=100
    want=$(sed -n 's/^|\(.*\)|$/\1/p' "$here/../fixtures/screens/$1.screen" | sed 's/ *$//')
    while [ "$tries" -gt 0 ]; do
        [ "$(screen_text | sed 's/ *$//')" = "$want" ] && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    diff <(echo "$want") <(screen_text | sed 's/ *$//') || true
    fail "the pane's text never was that of $1"
}

# The list row that shows entry N.
entry_row() {
    printf '%4d ' "$1"
}

scroll_both_ways() { # TERM for tmux's panes, and how the screens are checked
    local check=$2
    TMUX_TERM=$1 tmux_start 128 25
    tmux_run "cd '$TEST_TMPDIR' && '$GRIDWARD_BIN' AIRFIELD.DAT; echo EXIT=\$?"
    wait_for_row 24 "+0---------------------128----------------255+"
    local n bar
    bar=$(cell_style 2 1)
    # The bar to the window's last row, then down one entry at a time, each a scroll.
    for n in $(seq 19); do
        tmux_keys Down
    done
    wait_until_style 21 1 "$bar"
    for n in $(seq 21 23); do
        tmux_keys Down
        wait_for_row 21 "$(entry_row "$n")"
    done
    "$check" plan-128x25-scrolled-down
    # Up to the window's first row, then one more: a scroll the other way.
    for n in $(seq 19); do
        tmux_keys Up
    done
    wait_until_style 2 1 "$bar"
    tmux_keys Up
    wait_for_row 2 "$(entry_row 3)"
    "$check" plan-128x25-scrolled-up
    tmux_keys Escape
    wait_for "EXIT=0"
    tmux_stop
}

scroll_both_ways "$(tmux_term)" wait_for_screen
# Asked whether it has margins, tmux does not say; its erase of xterm's kind leaves blanks
# in colours of their own, which only the text is checked without.
if infocmp xterm-256color >/dev/null 2>&1; then
    scroll_both_ways xterm-256color wait_for_text
fi
echo "PASS"
