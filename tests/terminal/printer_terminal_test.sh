#!/usr/bin/env bash
# A printer that is the terminal itself (GRIDWARD_PRINTER=/dev/tty): P prints the list there,
# and the control bytes of a map's name are shown escaped, so a name cannot retitle the window
# (the editor's own title names the file with its control bytes left out).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

work=$TEST_TMPDIR
name=$(printf 'A\033]2;PWNED\007.DAT')
cp "$here/../../examples/AIRFIELD.DAT" "$work/$name"
tmux_start 80 25
title() { tmx display-message -p -t main '#{pane_title}'; }
tmux_run "cd '$work' && GRIDWARD_PRINTER=/dev/tty '$GRIDWARD_BIN' A*.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
output=$work/output
tmx pipe-pane -O -t main "cat > '$output'"
tmux_keys P
# What the terminal received: the name escaped (the screen is drawn over the page at once).
tries=100
until grep -aqF 'A\x1B]2;PWNED\x07.DAT' "$output" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the printed page never showed the name escaped"
    sleep 0.05
done
tmx pipe-pane -t main
grep -aq $'\e]2;PWNED' "$output" && fail "the name's control bytes reached the terminal"
[ "$(title)" != PWNED ] || fail "a printed name retitled the window"
tmux_keys Escape
wait_for "EXIT=0"
echo "PASS"
