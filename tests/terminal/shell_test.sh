#!/usr/bin/env bash
# The interpreter gets the terminal in its normal mode with the probe's screen still on
# it and the cursor where the model has it; Ctrl+C there does not end the probe; after the
# interpreter exits the probe's screen is painted again over whatever it left, and keys
# work as before. A missing or unrunnable interpreter gives 53 or 75.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

tmux_start 80 25
start_probe "COMSPEC=/bin/sh" "PS1='sh> '"

tmux_keys C-o
wait_for_row 14 "sh>"
expect_row 1 " $ProbeTitle"
expect_row 12 "KEY 15"
expect_style 1 2 "fg=0 bg=6"
expect_row 14 "sh>"

tmux_run 'echo IN-SHELL-$((6 * 7)); stty -a | grep -o -- " -\?icanon "'
wait_for "IN-SHELL-42"
wait_for " icanon"
tmux_keys C-c
tmux_resize 90 30
tmux_run 'clear; echo JUNK JUNK JUNK'
wait_for "JUNK JUNK JUNK"
tmux_run exit

wait_for_row 14 "SHELL 0"
wait_gone "JUNK"
expect_row 1 " $ProbeTitle"
expect_row 4 "    ERROR 15 ON 4"
expect_style 4 5 "fg=15 bg=1"
expect_style 1 2 "fg=0 bg=6"
tmux_keys Home
wait_for_row 13 "COUNT 2"
expect_row 12 "KEY 0 71"
tmux_keys -H 1b 4f 41 # application mode Up after the hand-back
wait_for_row 13 "COUNT 3"
expect_row 12 "KEY 0 72"
tmux_keys C-x
wait_for "EXIT=0"
tmux_resize 80 25

# Start failures.
printf '#!/bin/sh\n' >"$TEST_TMPDIR/plain"
chmod 644 "$TEST_TMPDIR/plain"
for case in "$TEST_TMPDIR/missing 53" "$TEST_TMPDIR/plain 75"; do
    set -- $case
    tmux_run clear
    start_probe "COMSPEC=$1"
    tmux_keys C-o
    wait_for_row 14 "SHELL $2"
    expect_row 1 " $ProbeTitle"
    tmux_keys C-x
    wait_for "EXIT=0"
done

# The editor: C, then a paste of "exit", Enter, "q", Enter into the interpreter. It takes
# exit; the q it left unread is thrown away, so the edit is neither saved nor lost.
cp "$here/../../examples/AIRFIELD.DAT" "$TEST_TMPDIR/MAP01.DAT"
tmux_run "clear; cd '$TEST_TMPDIR' && COMSPEC=/bin/sh '$GRIDWARD_BIN' MAP01.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys DC c
wait_for "Type EXIT to return to GRIDWARD."
wait_for_row 4 "$" # dash's prompt, PS1 as the test shell's
tmx set-buffer -b rest "$(printf 'exit\nq\n')"
tmx paste-buffer -b rest -t main
wait_for "Type H for Help."
sleep 0.5
expect_row 23 " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]"
cmp -s "$TEST_TMPDIR/MAP01.DAT" "$here/../../examples/AIRFIELD.DAT" || fail "the map was saved"
tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
echo "PASS"
