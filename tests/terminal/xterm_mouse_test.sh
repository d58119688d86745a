#!/usr/bin/env bash
# The mouse in a real xterm under Xvfb, clicked with xdotool: a click on row 4 puts the bar
# on entry 3, a double click on row 3 edits entry 2 (its new X saved by S), and with
# --no-mouse a click moves nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool xterm import convert
x_start

work="$X_TMPDIR/work"
mkdir -p "$work"
make_map "$work/MAP01.DAT" # 03 0A 14, 11 1E 28, 15 32 3C

# Moves the pointer to the middle of the cell at ROW, COLUMN of the terminal's window.
point_at() {
    local w h
    read -r w h < <(cell_size)
    xdotool mousemove --window "$TERM_WINDOW" $((($2 - 1) * w + w / 2)) $((($1 - 1) * h + h / 2))
}
term_start gw-mouse xterm -- sh -c "cd '$work' && $EDITOR_TERM && exec '$GRIDWARD_BIN' MAP01.DAT"
wait_field 2
point_at 4 20
xdotool click 1
wait_field 4
point_at 3 20
xdotool click --repeat 2 --delay 80 1
sleep 0.5
x_type "2"
x_keys Return
x_type "99"
x_keys Return Return
x_keys s
wait_file_bytes "$work/MAP01.DAT" 6 "03 0a 14 05 63 28"
x_keys Escape
term_wait_gone

# --no-mouse: xterm keeps the pointer to itself, and a click moves no bar.
term_start gw-nomouse xterm -- sh -c "cd '$work' && $EDITOR_TERM && exec '$GRIDWARD_BIN' --no-mouse MAP01.DAT"
wait_field 2
point_at 4 20
xdotool click 1
sleep 0.5
x_keys Down
wait_field 3
x_keys Escape
term_wait_gone
echo "PASS"
