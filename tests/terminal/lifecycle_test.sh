#!/usr/bin/env bash
# The editor's life on a real terminal, with a map open: SIGTERM, SIGHUP and SIGINT while
# the list is edited, while a number is typed and while a yes/no question waits end it
# with the terminal back in its normal mode and the map file untouched; closing the pane
# ends it within a second (also while the interpreter runs), and while it waits for a key it
# uses no CPU; a shrink to 60 x 20 and back loses nothing and performs no key.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

make_map
original=$(map_sum)
tmux_start 80 25

# Signals: the editing state is reached by keys, then the signal comes.
for state in editing typing question; do
    for case in "TERM 143" "HUP 129" "INT 130"; do
        set -- $case
        start_editor
        tmux_keys Down e
        wait_for_row 23 "Object >"
        if [ "$state" != typing ]; then
            tmux_literal 7
            tmux_keys Enter
            wait_for_row 23 "X Coordinate >"
            tmux_literal 99
            tmux_keys Enter
            wait_for_row 23 "Y Coordinate >"
            tmux_keys Enter
            wait_for_row 3 "  99 "
        fi
        if [ "$state" = question ]; then
            tmux_keys Escape
            wait_for_row 23 "Exit without saving changes? (Y/N) >"
        fi
        kill -s "$1" "$editor_pid"
        wait_for "EXIT=$2"
        wait_process_gone "$editor_pid" 10 || fail "the editor still runs after SIG$1 ($state)"
        [ "$(map_sum)" = "$original" ] || fail "SIG$1 while $state changed the map file"
        expect_usable_terminal "SIG$1-$state"
    done
done

# Closing the pane, with the list shown and with a question waiting.
for state in list question; do
    start_editor_window
    pid=$editor_pid
    if [ "$state" = question ]; then
        tmx send-keys -t victim Delete Escape
        sleep 0.3
    fi
    before=$(cpu_ticks "$pid")
    sleep 1
    after=$(cpu_ticks "$pid")
    [ $((after - before)) -le 2 ] || fail "the waiting editor used $((after - before)) CPU ticks in a second"
    tmx kill-window -t victim
    wait_process_gone "$pid" 10 || fail "the editor still runs a second after its pane closed ($state)"
    [ "$(map_sum)" = "$original" ] || fail "closing the pane ($state) changed the map file"
done

# Closing the pane while the interpreter runs (with job control of its own, and without)
# ends the editor within a second too.
for shell in /bin/bash /bin/sh; do
    start_editor_window "COMSPEC=$shell"
    pid=$editor_pid
    tmx send-keys -t victim c
    sleep 0.5
    tmx kill-window -t victim
    wait_process_gone "$pid" 12 || fail "the editor still runs a second after its pane closed in $shell"
done

# A shrink below the size needed and back: the same screen, no key performed.
start_editor
tmux_keys Down Down Down
wait_for_row 5 "   4    1"
sleep 0.3
before_screen=$(screen_text)
tmux_resize 60 20
wait_for "this one is 60 x 20."
tmux_resize 80 25
wait_for "Type H for Help."
sleep 0.3
[ "$(screen_text)" = "$before_screen" ] || {
    echo "before the shrink:"
    echo "$before_screen"
    fail "the screen after the shrink and back is not the one before it"
}
# No key was taken: Esc leaves at once (nothing changed), and the map is untouched.
tmux_keys Escape
wait_for "EXIT=0"
[ "$(map_sum)" = "$original" ] || fail "the resize changed the map file"
echo "PASS"
