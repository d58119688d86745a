#!/usr/bin/env bash
# The plan beside the list on a real terminal: it appears when the terminal grows to 128
# columns and goes when it shrinks, follows a bar move, an edit of X, a cut and a paste
# cell by cell, shows a golden screen of the headless tests as it is; and gridward-map show
# in a terminal, in colour and with NO_COLOR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

cp "$here/../../examples/AIRFIELD.DAT" "$TEST_TMPDIR/AIRFIELD.DAT"
header=" IDX  OBJ  DESCRIPTION                        X     Y         FILE"

# The character at ROW, COL of the pane.
cell_char() {
    local line
    line=$(screen_row "$1")
    printf '%s' "${line:$(($2 - 1)):1}"
}
expect_char() { # ROW COL CHAR
    [ "$(cell_char "$1" "$2")" = "$3" ] || fail "cell $1,$2 holds '$(cell_char "$1" "$2")', not '$3'"
}

tmux_start 80 25
tmux_run "cd '$TEST_TMPDIR' && '$GRIDWARD_BIN' AIRFIELD.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
expect_row 1 "$header"

# 128 columns: a field of 22 rows and 44 columns, its frame from column 82 to 127, rows 1-24.
# Entry 1, a runway at 128, 40, is under the bar at row 1 + 22 - 3, column 83 + 22, in the
# bar's colours as themselves.
tmux_resize 128 25
wait_for_row 24 "+0---------------------128----------------255+"
expect_row 1 "$(printf '%-81s' "$header")+$(printf -- '-%.0s' $(seq 44))+"
expect_char 20 105 "|"
expect_style 20 105 "fg=0 bg=7"
# The field is black as itself, not the terminal's own background, so that the objects'
# colours show on a light theme too; the frame keeps the terminal's colours. The wedge at
# 200, 230 is bright red; the small white pyramid at 210, 200 white; the current entry light
# grey, the one light cell.
expect_style 2 83 "fg=7 bg=0"
expect_style 1 83 "fg=d bg=d"
expect_char 4 117 "A"
expect_style 4 117 "fg=9 bg=0"
expect_char 6 119 "^"
expect_style 6 119 "fg=15 bg=0"
expect_row 23 "$(printf '%-81s' " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]")0$(printf '%44s' '')|"

# The golden screen of the headless tests, on the real terminal: entry 26, a balloon, moved
# onto the runway of entry 4 and under the bar, wins the cell they share.
tmux_keys End Up Up e
wait_for_row 23 "Object >"
tmux_keys Enter
wait_for_row 23 "X Coordinate >"
tmux_literal 128
tmux_keys Enter
wait_for_row 23 "Y Coordinate >"
tmux_literal 136
tmux_keys Enter
wait_for_screen plan-128x25-cga
tmux_keys Home
wait_until_style 20 105 "fg=0 bg=7"

# A bar move: entry 2 (128, 72, row 17) takes the bar's colours, entry 1 its own, red.
tmux_keys Down
wait_until_style 17 105 "fg=0 bg=7"
expect_style 20 105 "fg=9 bg=0"

# An edit of X: entry 2 moves to X 40, column 83 + 6, on the same row, underlined: the file
# does not have it there.
tmux_keys e
wait_for_row 23 "Object >"
tmux_keys Enter
wait_for_row 23 "X Coordinate >"
tmux_literal 40
tmux_keys Enter
wait_for_row 23 "Y Coordinate >"
tmux_keys Enter
wait_for_row 3 "   2    9  Runway,   N/S,   Red/Blue          40    72    03: 15 28 48"
wait_until_style 17 89 "fg=0 bg=7 underline"
expect_char 17 89 "|"
expect_char 17 105 " "

# A cut of entry 2: its glyph goes, and entry 3 (128, 104, row 15) is the current one.
tmux_keys DC
wait_until_style 15 105 "fg=0 bg=7"
expect_char 17 89 " "

# A paste puts it back in front of the bar, under it.
tmux_keys IC
wait_until_style 17 89 "fg=0 bg=7 underline"
expect_style 15 105 "fg=9 bg=0"
expect_char 17 89 "|"

# Narrower than 128 columns: the plan goes, the list stays as it is.
tmux_resize 127 25
wait_gone "+0---------------------128"
expect_row 1 "$header"
expect_row 3 "   2    9  Runway,   N/S,   Red/Blue          40    72    03: 15 28 48"
tmux_resize 80 25
sleep 0.2 # a key made of the resizes would show by now
expect_row 23 " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]"
tmux_resize 128 25
wait_for_row 24 "+0---------------------128"
expect_style 17 89 "fg=0 bg=7 underline"

tmux_keys Escape
wait_for_row 23 "Exit without saving changes? (Y/N) >"
tmux_keys y
wait_for "EXIT=0"

# Without colour the current entry alone is in reverse video: the other glyphs are bold.
tmux_run "clear; NO_COLOR=1 '$GRIDWARD_BIN' AIRFIELD.DAT; echo EXIT=\$?"
wait_for_row 24 "+0---------------------128----------------255+"
expect_style 20 105 "fg=d bg=d reverse"
expect_style 17 105 "fg=d bg=d bold"
expect_style 4 117 "fg=d bg=d bold"
expect_style 1 2 "fg=d bg=d reverse"
tmux_keys Escape
wait_for "EXIT=0"

# gridward-map show: the terminal's width less 4 (a field of 56 in 60 columns), in colour;
# with NO_COLOR set, the same plan without it.
tmux_stop
tmux_start 60 40
tmux_run "clear; '$GRIDWARD_MAP_BIN' show '$TEST_TMPDIR/AIRFIELD.DAT'; echo SHOWN=\$?"
wait_for "SHOWN=0"
expect_row 1 "+$(printf -- '-%.0s' $(seq 56))+"
wait_for_row 30 "+0---------------------------128----------------------255+"
expect_char 25 30 "|" # entry 1, a runway at 128, 40
expect_style 25 30 "fg=9 bg=0"
tmux_run "clear; NO_COLOR=1 '$GRIDWARD_MAP_BIN' show '$TEST_TMPDIR/AIRFIELD.DAT'; echo SHOWN=\$?"
wait_for "SHOWN=0"
wait_for_row 30 "+0---------------------------128----------------------255+"
expect_style 25 30 "fg=d bg=d"
echo "PASS"
