#!/usr/bin/env bash
# A resize redraws and is never a key; below 80 x 24 a notice of the size needed and the
# size there is replaces the screen (wrapped or shortened to fit, the size needed always in
# it), keys are not taken, and a large enough size brings the screen back.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

tmux_start 80 25
start_probe

tmux_resize 100 30
wait_for "COUNT 0"
sleep 0.2 # a key made of the resize would show by now
expect_row 1 " $ProbeTitle"
expect_row 13 "COUNT 0"
expect_style 4 5 "fg=15 bg=1"

for size in "60 20" "79 24" "80 23"; do
    set -- $size
    tmux_resize "$1" "$2"
    wait_for "this one is $1 x $2."
    expect_row 1 "GRIDWARD needs a terminal of 80 x 24;"
    tmux_keys a Home
    sleep 0.2 # the keys are read and dropped while the notice shows
done

# Too narrow for the notice's lines: wrapped, the size needed whole, nothing cut.
tmux_resize 20 10
wait_for "this one is 20 x 10."
expect_row 1 "GRIDWARD needs a"
expect_row 2 "terminal of 80 x 24;"
expect_row 3 "this one is 20 x 10."
tmux_resize 12 3
wait_for "12 x 3."
expect_row 1 "Needs"
expect_row 2 "80 x 24, has"
# The shortest form fills the one row to its last cell, the terminal's bottom right corner.
tmux_resize 5 1
wait_for_row 1 "80x24"
tmux_resize 7 1
wait_for_row 1 "80 x 24"
tmux_resize 80 24
wait_for "$ProbeTitle"
expect_row 13 "COUNT 0"
expect_row 24 "LAST ROW 24$(printf '%68s' '')Z"
expect_style 1 2 "fg=0 bg=6"
expect_style 6 5 "fg=d bg=d reverse"

tmux_keys b
wait_for_row 13 "COUNT 1"
expect_row 12 "KEY 98"

tmux_keys C-x
wait_for "EXIT=0"
echo "PASS"
