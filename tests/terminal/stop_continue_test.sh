#!/usr/bin/env bash
# Stopped and continued: after kill -STOP and fg (a SIGCONT without SIGTSTP), and after
# SIGTSTP and fg, the editor has its terminal modes and its screen back, so keys act at once
# and are not echoed. While the interpreter runs, a stop and continue of the editor leaves
# the terminal to the interpreter.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

make_map
tmux_start 80 25

# A job of the pane's interactive shell, so that fg continues it.
run_job() {
    rm -f "$pidfile"
    tmux_run "clear; cd '$TEST_TMPDIR'; $*"
    wait_for "Type H for Help."
    local shell_pid
    shell_pid=$(pane_pid)
    editor_pid=$(tr ' ' '\n' <"/proc/$shell_pid/task/$shell_pid/children" | grep . | tail -1)
}

for stop in STOP TSTP; do
    run_job "'$GRIDWARD_BIN' map01.dat"
    tmux_keys Down
    wait_for_row 3 "   2    1"
    expect_style 3 1 "fg=d bg=d reverse"
    kill -s "$stop" "$editor_pid"
    wait_for "Stopped"
    tmux_run fg
    wait_for_row 23 "Type H for Help."
    # Down twice: the bar reaches entry 4 (row 5), and nothing is echoed on the way.
    tmux_keys Down Down
    wait_for_row 5 "   4    1"
    sleep 0.2
    expect_style 5 1 "fg=d bg=d reverse"
    screen_text | grep -qF '^[' && fail "a key was echoed after SIG$stop and fg"
    tmux_keys Escape
    wait_process_gone "$editor_pid" 20 || fail "Esc did not end the editor after SIG$stop and fg"
    expect_usable_terminal "SIG$stop-fg"
done

# A stop and continue while the interpreter runs (from a shell without job control, which
# takes nothing back meanwhile): the interpreter keeps the terminal in its normal mode and
# reads the typed line.
shell=$TEST_TMPDIR/shell
printf '#!/bin/sh\nread line\necho "READ-$line"\nsleep 0.5\n' >"$shell"
chmod +x "$shell"
start_editor "COMSPEC=$shell"
tmux_keys c
wait_for "Type EXIT to return to GRIDWARD."
kill -STOP "$editor_pid"
kill -CONT "$editor_pid"
sleep 0.2
tmux_literal "typed"
tmux_keys Enter
wait_for "READ-typed"
wait_for_row 23 "Type H for Help."
tmux_keys Escape
wait_process_gone "$editor_pid" 20 || fail "Esc did not end the editor after the interpreter"
expect_usable_terminal "interpreter-stop"
echo "PASS"
