#!/usr/bin/env bash
# Bursts of keys: 200 refused keys ring once and are worked through at once, so an Esc
# behind them acts within a second; a closed terminal's backlog of keys is dropped; an escape sequence of 16 MB (Esc, [ and digits) is cut
# and refused as one key, decoded in linear time, and the Esc behind it acts too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

make_map
tmux_start 80 25

start_editor
tmux_literal "$(printf 'z%.0s' $(seq 200))"
tmux_keys Escape
wait_process_gone "$editor_pid" 15 || fail "the editor still runs 1.5 s after 200 refused keys and Esc"
wait_for "EXIT=0"

# A backlog of 500 keys is not worked through once the terminal has closed, even when the
# hangup signal is ignored (nohup).
start_editor_window "trap '' HUP;"
pid=$editor_pid
tmx send-keys -t victim -l "$(printf 'z%.0s' $(seq 500))"
tmx kill-window -t victim
wait_process_gone "$pid" 10 || fail "the editor still runs a second after its terminal closed with keys waiting"

start_editor
long=$TEST_TMPDIR/long-sequence
{
    printf '\033['
    head -c 16777216 /dev/zero | tr '\0' '7'
} >"$long"
tmx load-buffer "$long"
rm -f "$long"
started=$(date +%s%N)
tmx paste-buffer -t main
tmux_keys Escape
wait_process_gone "$editor_pid" 100 || fail "the editor still runs 10 s after a 16 MB sequence and Esc"
echo "16 MB sequence and Esc: $((($(date +%s%N) - started) / 1000000)) ms"
wait_for "EXIT=0"
expect_usable_terminal "long-sequence"
echo "PASS"
