#!/usr/bin/env bash
# D, O, H, P and C on the built editor: the display schemes, the object list and help
# screens, a printout through GRIDWARD_PRINTER, and the shell through COMSPEC, each
# coming back to the same list screen.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

map="$TEST_TMPDIR/MAP02.DAT"
printf '\x05\x01\x02\x43\x03\x04' >"$map"
truncate -s 256 "$map"
printer="$TEST_TMPDIR/printout.prn"
marker="$TEST_TMPDIR/shell-ran"
shell="$TEST_TMPDIR/fake-shell"
cat >"$shell" <<SH
#!/bin/sh
echo "fake shell on \$(tty)" > '$marker'
echo FAKE-SHELL-OUTPUT
sleep 0.3
SH
chmod +x "$shell"

tmux_start 80 25
tmux_run "cd '$TEST_TMPDIR' && GRIDWARD_PRINTER='$printer' COMSPEC='$shell' '$GRIDWARD_BIN' MAP02.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys Down
row2="   1    2  Building, Red Blockhouse            1     2    00: 05 01 02"
expect_row 2 "$row2"

tmux_keys d
wait_for "[EGA]"
expect_row 2 "   1    2  Building, Green Blockhouse          1     2    00: 05 01 02"
tmux_keys D
wait_for "[HGA]"
tmux_keys d
wait_for "[CGA]"
expect_row 2 "$row2"
expect_style 3 1 "fg=d bg=d reverse" # the bar still on entry 2

tmux_keys o
wait_for "Listed colors are for CGA/EGA Display with RGB setting."
expect_row 3 "CODE OBJ DESCRIPTION                    CODE OBJ DESCRIPTION"
expect_row 4 "[03]   1 Building, Red House w/Roof     [23]  17 River,    N/S,   Blue/White"
expect_style 3 1 "fg=0 bg=2"
expect_style 3 40 "fg=d bg=d" # column 40 stays as cleared (normal text)
expect_row 24 "Press any key to continue..."
tmux_keys Left
wait_for "Type H for Help."
expect_row 2 "$row2"
expect_style 3 1 "fg=d bg=d reverse"

tmux_keys h
wait_for "GRIDWARD creates/edits the scenery for Windrose Pilot Academy"
expect_row 7 "    Home: Move to first object             E: Edit current line"
expect_style 6 79 "fg=0 bg=2"
tmux_keys x
wait_for "Type H for Help."
expect_style 3 1 "fg=d bg=d reverse"

tmux_keys p
wait_for_row 23 "Type H for Help."
tries=50
while [ ! -s "$printer" ] && [ "$tries" -gt 0 ]; do sleep 0.05; tries=$((tries - 1)); done
head -c 80 "$printer" | grep -q "^MAP02.DAT  .*WR-WPA Mapfile Scenery Editor -- Page 1" ||
    fail "printout header: $(head -c 80 "$printer")"
[ "$(tr -cd '\f' <"$printer" | wc -c)" = 1 ] || fail "not one form feed"
grep -q $'        2   31  Balloon,  Red, on Ground            3     4    03: 43 03 04\r$' "$printer" ||
    fail "printed row 2 missing"

tmux_keys c
wait_for "Type EXIT to return to GRIDWARD."
wait_for "Type H for Help." 5
[ -s "$marker" ] || fail "the shell did not run"
grep -q "fake shell on /dev/" "$marker" || fail "the shell had no terminal: $(cat "$marker")"
expect_row 2 "$row2"
expect_style 3 1 "fg=d bg=d reverse"
wait_gone "FAKE-SHELL-OUTPUT"

tmux_keys Escape
wait_for "EXIT=0"

# A printer that is the terminal itself: after printing, the whole list is drawn again over
# the printout, and it stays so after keys.
tmux_run "clear; cd '$TEST_TMPDIR' && GRIDWARD_PRINTER=/dev/tty '$GRIDWARD_BIN' MAP02.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
list=$(screen_text)
tmux_keys p
sleep 0.5
wait_for_row 23 "Type H for Help."
[ "$(screen_text)" = "$list" ] || { show_pane; fail "the printout stays over the list"; }
tmux_keys Down Up
sleep 0.3
[ "$(screen_text)" = "$list" ] || { show_pane; fail "the printout shows after keys"; }
wait_gone "WR-WPA Mapfile Scenery Editor -- Page"
tmux_keys Escape
wait_for "EXIT=0"
echo "PASS"
