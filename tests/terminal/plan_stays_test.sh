#!/usr/bin/env bash
# The plan stays drawn through resizes: a resize while a prompt or a question waits keeps the
# plan and its legend at the new size while it waits; after a burst of resizes the plan is
# drawn at the final size without a key; Ctrl+L draws it again whole.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

cp "$here/../../examples/AIRFIELD.DAT" "$TEST_TMPDIR/AIRFIELD.DAT"
# The frame's bottom row of a field H rows high and 2H columns wide: "+0", the middle
# coordinate, "255+".
frame_bottom() {
    local width=$((2 * $1))
    printf '+0%s128%s255+' "$(printf -- '-%.0s' $(seq $((width / 2 - 1))))" \
        "$(printf -- '-%.0s' $(seq $((width / 2 - 6))))"
}

tmux_start 128 25
tmux_run "cd '$TEST_TMPDIR' && '$GRIDWARD_BIN' AIRFIELD.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
wait_for_row 24 "+0---------------------128----------------255+"

# A prompt waits; the terminal grows: the plan is drawn at the new size (H = 24 at 132 x 26).
tmux_keys e
wait_for_row 23 "Object >"
tmux_resize 132 26
wait_for "$(frame_bottom 24)"
screen_text | grep -q 'Object >' || fail "the prompt went: $(screen_text)"
# And the question of Esc, at another size.
tmux_keys Enter Enter Enter # empty answers keep the values
wait_for_row 23 " GRIDWARD"
tmux_keys DC # a cut: the list is changed
sleep 0.2
tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_resize 136 27
wait_for "$(frame_bottom 25)"
screen_text | grep -q 'Exit without saving changes?' || fail "the question went: $(screen_text)"
tmux_keys n
wait_for_row 23 " GRIDWARD"

# A burst of resizes, no key after it: the plan at the final size (H = 23 at 130 x 25).
tmx resize-window -t main -x 140 -y 30 \; resize-window -t main -x 100 -y 28 \; \
    resize-window -t main -x 150 -y 40 \; resize-window -t main -x 130 -y 25
wait_for "$(frame_bottom 23)"

# Ctrl+L: everything drawn again, the plan too.
tmux_keys C-l
sleep 0.2
wait_for "$(frame_bottom 23)"

tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
echo "PASS"
