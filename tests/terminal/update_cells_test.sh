#!/usr/bin/env bash
# Each update sent to the terminal leaves it as a whole repaint draws it, cell for cell and in
# colour: bar moves, pages, a scroll of the window, a deleted and a restored entry, the help
# screen and back, an edit prompt, at 80 and at 128 columns (the plan beside the list), on
# tmux's own terminal type and on xterm's. With xterm's, blanks are erased in their colour,
# which tmux's capture leaves out: the text is compared there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

cp "$here/../../examples/AIRFIELD.DAT" "$TEST_TMPDIR/AIRFIELD.DAT"

# The cells as they look: tmux tells blanks that were written from cells that were erased,
# and the capture carries colours on across them, where the screen shows the same.
shown_cells() {
    if [ "$compare" = colours ]; then
        screen_colours | "$CAPTURE_BIN" cells 25 "$columns"
    else
        screen_text | sed 's/ *$//'
    fi
}

# The screen as the keys left it, then as Ctrl+L draws it whole: the same.
same_after_repaint() {
    local what=$1 updated tries=40
    updated=$(shown_cells)
    tmux_keys C-l
    while [ "$tries" -gt 0 ]; do
        [ "$(shown_cells)" = "$updated" ] && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    diff <(echo "$updated") <(shown_cells) || true
    fail "after $what the screen differed from a whole repaint"
}

check_updates() { # TERM for tmux's panes, columns, colours or text
    columns=$2
    compare=$3
    TMUX_TERM=$1 tmux_start "$columns" 25
    tmux_run "cd '$TEST_TMPDIR' && '$GRIDWARD_BIN' AIRFIELD.DAT; echo EXIT=\$?"
    wait_for "Type H for Help."
    tmux_keys Down Down Down
    wait_for_row 5 "   4 "
    same_after_repaint "three bar moves"
    tmux_keys NPage
    wait_for_row 2 "  21 "
    same_after_repaint "a page down"
    tmux_keys PPage Down Down
    wait_for_row 2 "   1 "
    for _ in $(seq 20); do
        tmux_keys Down
    done
    wait_for_row 2 "   7 "
    same_after_repaint "a scroll of the window"
    local before tries=100
    before=$(screen_text)
    tmux_keys DC
    until [ "$(screen_text)" != "$before" ] || [ "$tries" -eq 0 ]; do
        sleep 0.05
        tries=$((tries - 1))
    done
    same_after_repaint "a delete"
    tmux_keys u
    wait_for_row 23 "Undone: cut"
    same_after_repaint "an undo"
    tmux_keys h
    wait_for "Press any key to continue..."
    same_after_repaint "the help screen"
    tmux_keys Escape
    wait_for "Type H for Help."
    same_after_repaint "the help screen and back"
    tmux_keys e
    wait_for_row 23 ">"
    same_after_repaint "an edit prompt"
    tmux_keys Enter
    wait_for "X Coordinate >"
    same_after_repaint "the next prompt"
    tmux_keys Enter Enter
    wait_for "Type H for Help."
    same_after_repaint "the entry kept as it was"
    tmux_keys Escape
    wait_for "(Y/N)"
    tmux_keys y
    wait_for "EXIT=0"
    tmux_stop
}

for columns in 80 128; do
    check_updates "$(tmux_term)" "$columns" colours
    check_updates xterm-256color "$columns" text
done
echo "PASS"
