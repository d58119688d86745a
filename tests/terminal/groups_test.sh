#!/usr/bin/env bash
# The work on groups in a real terminal: M marks rows (a mark in column 1, their own
# colours), Y puts the marked entries' text on the terminal's clipboard (OSC 52, which tmux
# takes into a paste buffer), and a bracketed paste of such lines inserts those objects,
# marked, while a paste of anything else changes nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

make_map
tmux_start 80 25
tmx set-option -g set-clipboard on
start_editor

tmux_keys m m
wait_for_row 23 " 2 entries marked"
expect_row 2 "*  1    1  Building, Red House w/Roof          1     2    00: 03 01 02"
[ "$(cell_style 2 1)" != "$(cell_style 4 1)" ] || fail "a marked row looks like any other"

tmux_keys Y
wait_for_row 23 " 2 entries copied"
copied=""
for _ in $(seq 50); do
    copied=$(tmx show-buffer 2>/dev/null || true)
    [ -n "$copied" ] && break
    sleep 0.05
done
expected=$'1 Building, Red House w/Roof: X 1, Y 2\n1 Building, Red House w/Roof: X 2, Y 4'
[ "$copied" = "$expected" ] || fail "the terminal's clipboard holds \"$copied\""

# The copied lines pasted at entry 3, where M left the bar: two more entries, marked alone;
# entry 3 moves down.
tmx paste-buffer -p -t main
wait_for_row 23 " 2 entries inserted"
expect_row 2 "   1    1  Building, Red House w/Roof          1     2    00: 03 01 02"
expect_row 4 "*  3    1  Building, Red House w/Roof          1     2    06: 03 01 02"
expect_row 6 "   5    1  Building, Red House w/Roof          3     6    0C: 03 03 06"

# Other text pasted on the list: the list stays as it is (the status line goes back to the
# title, as after any key).
before=$(screen_text | head -22)
printf 'S\nQ\n' >"$TEST_TMPDIR/paste.txt"
tmx load-buffer "$TEST_TMPDIR/paste.txt"
tmx paste-buffer -p -t main
sleep 0.3
[ "$(screen_text | head -22)" = "$before" ] || fail "a paste of commands changed the list"

tmux_keys Escape
wait_for_row 23 "Exit without saving changes? (Y/N) >"
tmux_keys y
wait_for "EXIT=0"
echo PASS
