#!/usr/bin/env bash
# The editor on a real terminal: a map from the command line, the list screen and its bar
# colours, the real navigation keys, an edit, a save checked on disk, Esc, and the
# terminal left showing only the title bar.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

map="$TEST_TMPDIR/MAP01.DAT"
# Three records: 03 0A 14, 11 1E 28, 15 32 3C; zeros to 256 bytes.
printf '\x03\x0a\x14\x11\x1e\x28\x15\x32\x3c' >"$map"
truncate -s 256 "$map"

tmux_start 80 25
tmux_run "cd '$TEST_TMPDIR' && '$GRIDWARD_BIN' map01.dat; echo EXIT=\$?"
wait_for "Type H for Help."
# The keypad sends its application sequences while the editor runs, and not after it.
[ "$(tmx display-message -p -t main '#{keypad_cursor_flag}')" = 1 ] ||
    fail "the editor did not turn the keypad's application mode on"

expect_row 1 " IDX  OBJ  DESCRIPTION                        X     Y         FILE"
expect_row 2 "   1    1  Building, Red House w/Roof         10    20    00: 03 0A 14"
expect_row 3 "   2    5  Hangar,   N/S,   Red               30    40    03: 11 1E 28"
expect_row 23 " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]"
expect_style 1 1 "fg=0 bg=2"   # header black on green
expect_style 2 1 "fg=d bg=d reverse" # the bar: the normal colours swapped
expect_style 2 70 "fg=d bg=d reverse"
expect_style 3 1 "fg=d bg=d"
expect_style 23 79 "fg=0 bg=2" # the status title across 79 columns

tmux_keys Down
wait_until_style 3 1 "fg=d bg=d reverse"
expect_style 2 1 "fg=d bg=d"
tmux_keys End
wait_until_style 4 1 "fg=d bg=d reverse"
tmux_keys Home
wait_until_style 2 1 "fg=d bg=d reverse"
tmux_keys NPage
wait_until_style 4 1 "fg=d bg=d reverse"
tmux_keys PPage
wait_until_style 2 1 "fg=d bg=d reverse"
tmux_keys Up # nothing to do: the bar stays

# Edit entry 1: object 30 (a balloon, code 01), X 200, Y 12.5 (shown 13, saved 0C).
tmux_keys e
wait_for_row 23 "Object >"
tmux_literal 30
tmux_keys Enter
wait_for_row 23 "X Coordinate >"
tmux_literal 200
tmux_keys Enter
wait_for_row 23 "Y Coordinate >"
tmux_literal 12.5
tmux_keys Enter
wait_for_row 2 "   1   30  Balloon,  Red, at 300'            200    13    00: 01 C8 0C"

tmux_keys s
wait_for_row 23 " 3 objects saved to MAP01.DAT"
bytes=$(od -An -tx1 -N10 "$map" | tr -d ' \n')
[ "$bytes" = "01c80c111e2815323c00" ] || fail "file starts with $bytes"
[ "$(stat -c %s "$map")" = 256 ] || fail "file is not 256 bytes long"
[ ! -e "$TEST_TMPDIR/map01.dat" ] || fail "the lower-case name was created"

tmux_keys Escape
wait_for "EXIT=0"
[ "$(tmx display-message -p -t main '#{keypad_cursor_flag}')" = 0 ] ||
    fail "the keypad's application mode stayed on after the end"
expect_row 1 " GRIDWARD - WR-WPA Mapfile Scenery Editor - A.00.00"
expect_style 1 2 "fg=0 bg=6"
for row in 2 5 10 20; do
    expect_row "$row" ""
done
expect_row 3 "EXIT=0"
echo "PASS"
