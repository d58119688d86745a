#!/usr/bin/env bash
# Ctrl+L draws the whole screen again after another program wrote over it: on the list, the
# help page, the exit question and a prompt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

work=$TEST_TMPDIR
cp "$here/../../examples/AIRFIELD.DAT" "$work/MAP01.DAT"
tmux_start 80 25
tty=$(tmx display-message -p -t main '#{pane_tty}')

# Garbage over the screen, as another program writing to the terminal leaves it.
scribble() { printf '\033[5;10HGARBAGE GARBAGE\033[12;30HJUNKJUNK' >"$tty"; }
# The screen as it should be after Ctrl+L: the same as before the garbage.
redrawn() { # WHAT
    local before
    before=$(screen_text)
    scribble
    wait_for "GARBAGE GARBAGE"
    tmux_keys C-l
    wait_gone "GARBAGE"
    [ "$(screen_text)" = "$before" ] || { show_pane; fail "Ctrl+L on $1 did not bring the screen back"; }
}

tmux_run "cd '$work' && '$GRIDWARD_BIN' MAP01.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
redrawn "the list"
tmux_keys h
wait_for "Press any key to continue..."
redrawn "the help page"
tmux_keys Space
wait_for "Type H for Help."
tmux_keys DC Escape
wait_for "Exit without saving changes?"
redrawn "the exit question"
tmux_keys n
wait_for "Type H for Help."
tmux_keys e
wait_for "Object >"
redrawn "a prompt"
tmux_keys Enter Enter Enter
wait_for "Type H for Help."
tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
echo "PASS"
