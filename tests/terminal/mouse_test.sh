#!/usr/bin/env bash
# The mouse on a real terminal: the editor asks tmux for SGR mouse reports while it runs (not
# with --no-mouse, not while the interpreter runs, not after it ends); a click on row 7 puts
# the bar there, the wheel moves it three entries, a click answers no question.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

work=$TEST_TMPDIR
cp "$here/../../examples/AIRFIELD.DAT" "$work/MAP01.DAT"
printf '#!/bin/sh\necho IN-SHELL; read -r line\n' >"$work/shell"
chmod +x "$work/shell"
mouse_flags() { tmx display-message -p -t main '#{mouse_any_flag}#{mouse_sgr_flag}'; }
# An SGR report: press (M) or release (m) of button B at ROW, COLUMN.
sgr() { # B COLUMN ROW M|m
    local bytes
    bytes=$(printf '\033[<%s;%s;%s%s' "$1" "$2" "$3" "$4" | od -An -v -tx1)
    # shellcheck disable=SC2086 # the bytes are words
    tmux_hex $bytes
}
bar_on() { # ROW: the bar's reverse video stands on that row
    wait_until_style "$1" 3 "fg=d bg=d reverse"
}

tmux_start 80 25
[ "$(mouse_flags)" = "00" ] || fail "mouse reporting before the editor runs"
tmux_run "cd '$work' && COMSPEC='$work/shell' '$GRIDWARD_BIN' MAP01.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
[ "$(mouse_flags)" = "11" ] || fail "no SGR mouse reporting while the editor runs: $(mouse_flags)"

sgr 0 20 7 M
sgr 0 20 7 m
bar_on 7
sgr 65 20 7 M # the wheel down: three entries
bar_on 10
sgr 64 20 7 M
bar_on 7

# Around the interpreter the mouse is the terminal's again.
tmux_keys c
wait_for "IN-SHELL"
[ "$(mouse_flags)" = "00" ] || fail "mouse reporting while the interpreter runs"
tmux_keys Enter
wait_for "Type H for Help."
[ "$(mouse_flags)" = "11" ] || fail "no mouse reporting after the interpreter"

# No click answers the exit question.
tmux_keys DC Escape
wait_for "Exit without saving changes?"
sgr 0 38 23 M
sgr 0 38 23 m
sleep 0.3
expect_row 23 "Exit without saving changes? (Y/N) >"
tmux_keys y
wait_for "EXIT=0"
[ "$(mouse_flags)" = "00" ] || fail "mouse reporting left on after the end"

# --no-mouse asks for nothing.
tmux_run "clear; cd '$work' && '$GRIDWARD_BIN' --no-mouse MAP01.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
[ "$(mouse_flags)" = "00" ] || fail "mouse reporting with --no-mouse"
# Reports a terminal sends anyway are no clicks: the bar stays on entry 1, and Down takes it
# to row 3, not to the row below the click.
sgr 0 20 7 M
sgr 0 20 7 m
tmux_hex 1b 5b 4d 20 34 27 # an X10 press on row 7
tmux_keys Down
bar_on 3
tmux_keys Escape
wait_for "EXIT=0"
echo "PASS"
