#!/usr/bin/env bash
# Moving objects on the plan in a real terminal (tmux at 128 x 25): Shift+Right and Ctrl+Up
# as tmux sends them move entry 1, U takes the run back at once; SGR mouse reports drag its
# glyph to another cell (its X and Y that cell's centre), and Esc during a drag puts it back
# without leaving the file; , . < > - = _ + make the moves too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

work=$TEST_TMPDIR
cp "$here/../../examples/AIRFIELD.DAT" "$work/MAP01.DAT"
entry1="   1    9  Runway,   N/S,   Red/Blue"
# An SGR report: button code B (32 added: motion) at COLUMN, ROW, pressed (M) or let go (m).
sgr() { # B COLUMN ROW M|m
    local bytes
    bytes=$(printf '\033[<%s;%s;%s%s' "$1" "$2" "$3" "$4" | od -An -v -tx1)
    # shellcheck disable=SC2086 # the bytes are words
    tmux_hex $bytes
}

tmux_start 128 25
tmux_run "cd '$work' && '$GRIDWARD_BIN' MAP01.DAT; echo EXIT=\$?"
wait_for_row 24 "+0---------------------128----------------255+"

# Entry 1, the runway at 128, 40, stands in row 20, column 105.
tmux_keys S-Right
wait_for_row 2 "$entry1         129    40    00: 15 81 28"
tmux_keys S-Right C-Up
wait_for_row 2 "$entry1         130    48    00: 15 82 30"
expect_char_at() { # ROW COL CHAR
    local line
    line=$(screen_row "$1")
    [ "${line:$(($2 - 1)):1}" = "$3" ] || fail "cell $1,$2 holds '${line:$(($2 - 1)):1}', not '$3'"
}
expect_char_at 19 105 "|"
tmux_keys u
wait_for_row 23 " Undone: move of entry 1"
wait_for_row 2 "$entry1         128    40    00: 15 80 28"

# A drag to row 10, column 95: column 12 of the field's 44, row 13 of its 22 from the bottom,
# whose centres are X 72 and Y 157.
sgr 0 105 20 M
sgr 32 100 15 M
sgr 32 95 10 M
wait_for_row 2 "$entry1          72   157    00: 15 48 9D"
expect_char_at 10 95 "|"
expect_char_at 20 105 " "
sgr 0 95 10 m
sleep 0.2
# Esc while the glyph is held puts it back; the file stays open.
sgr 0 95 10 M
sgr 32 90 12 M
wait_for_row 2 "$entry1          43   133    00: 15 2B 85"
tmux_keys Escape
wait_for_row 2 "$entry1          72   157    00: 15 48 9D"
sgr 0 90 12 m
sleep 0.2
expect_row 23 "$(printf '%-81s' " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]")0$(printf '%44s' '')|"
# One step took the drag back.
tmux_keys u
wait_for_row 2 "$entry1         128    40    00: 15 80 28"
# The keys of plain characters make the same moves, for terminals without Shift+arrows.
tmux_literal ".]="
wait_for_row 2 "$entry1         137    41    00: 15 89 29"
tmux_literal ",[-{}"
wait_for_row 2 "$entry1         128    40    00: 15 80 28"
tmux_keys u
wait_for_row 2 "$entry1         128    40    00: 15 80 28"
tmux_keys Escape
wait_for "EXIT=0"
echo "PASS"
