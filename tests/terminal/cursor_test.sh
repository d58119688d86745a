#!/usr/bin/env bash
# A screen reader follows the cursor: on the list the hidden cursor rests at the start of the
# bar's row, after a bar move, a page and an edit; at a prompt it stands in the answer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

work=$TEST_TMPDIR
cp "$here/../../examples/AIRFIELD.DAT" "$work/MAP01.DAT" # 28 entries
cursor_at() { tmx display-message -p -t main '#{cursor_y},#{cursor_x}'; } # from 0
expect_cursor() { # ROW COLUMN, from 1
    local want="$(($1 - 1)),$(($2 - 1))" tries=50
    while [ "$tries" -gt 0 ] && [ "$(cursor_at)" != "$want" ]; do
        sleep 0.05
        tries=$((tries - 1))
    done
    [ "$(cursor_at)" = "$want" ] || fail "the cursor stands at $(cursor_at), not $want ($3)"
}

tmux_start 80 25
tmux_run "cd '$work' && '$GRIDWARD_BIN' MAP01.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
expect_cursor 2 1 "the first screen"
tmux_keys Down Down
expect_cursor 4 1 "two bar moves"
tmux_keys NPage
expect_cursor 4 1 "a page: entry 23, the third row of the window at 21"
tmux_keys e
wait_for "Object >"
expect_cursor 23 10 "the object prompt's answer"
tmux_keys Enter Enter Enter
wait_for "Type H for Help."
expect_cursor 4 1 "after the edit"
tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
echo "PASS"
