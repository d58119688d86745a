#!/usr/bin/env bash
# Under a file-size limit of 0 (ulimit -f 0) S and P do not kill the editor: the save fails
# with "Disk full." and the file as it was, the printout with "Out of paper.", the edited
# list stays, and the editor ends normally with the terminal in its normal modes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

make_map
original=$(map_sum)
printer=$TEST_TMPDIR/lpt1
tmux_start 80 25

start_editor "ulimit -f 0;" "GRIDWARD_PRINTER=$printer"
tmux_keys Down e
wait_for_row 23 "Object >"
tmux_keys Enter
wait_for_row 23 "X Coordinate >"
tmux_literal 99
tmux_keys Enter
wait_for_row 23 "Y Coordinate >"
tmux_keys Enter
wait_for_row 3 "  99 "

tmux_keys s
wait_for_row 23 "Unable to write to file!  Disk full."
[ "$(map_sum)" = "$original" ] || fail "the failed save changed the map file"
expect_row 3 "   2    1  Building, Red House w/Roof         99     4    03: 03 63 04"

tmux_keys p
wait_for_row 23 "Unable to print!  Out of paper."
tmux_keys x
wait_for_row 23 "Type H for Help."
expect_row 3 "   2    1  Building, Red House w/Roof         99     4    03: 03 63 04"

tmux_keys Escape
wait_for_row 23 "Exit without saving changes? (Y/N) >"
tmux_keys y
wait_for "EXIT=0"
[ "$(map_sum)" = "$original" ] || fail "the map file changed"
expect_usable_terminal "file-limit"
echo "PASS"
