#!/usr/bin/env bash
# A printer that stops taking bytes (a FIFO whose reader never reads) does not hang the
# editor: after GRIDWARD_PRINTER_TIMEOUT seconds printing ends with error 24 and the editor
# goes on; SIGTERM, and the terminal closing, end a printout that waits within a second.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

fifo=$TEST_TMPDIR/lpt1
mkfifo "$fifo"
# A reader that holds the FIFO open and never reads, and the FIFO filled to the brim, so
# the printer's first byte already waits.
exec 7<>"$fifo"
dd if=/dev/zero of="$fifo" bs=4096 count=1024 oflag=nonblock status=none 2>/dev/null || true

make_map
tmux_start 80 25

# The timeout: error 24 after about a second, then the editor goes on.
start_editor "GRIDWARD_PRINTER=$fifo" GRIDWARD_PRINTER_TIMEOUT=1
started=$(date +%s%N)
tmux_keys p
wait_for_row 23 "Unable to print!  Device timeout." 6
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
[ "$elapsed_ms" -ge 900 ] || fail "error 24 came after $elapsed_ms ms, before the timeout"
wait_for_row 24 "Press any key to continue..."
tmux_keys x
wait_for_row 23 "Type H for Help."
tmux_keys Escape
wait_for "EXIT=0"

# A stop signal and a closed terminal end a printout that waits (default timeout, 10 s).
start_editor "GRIDWARD_PRINTER=$fifo"
tmux_keys p
wait_for_row 23 "Printing in progress..."
kill -TERM "$editor_pid"
wait_process_gone "$editor_pid" 12 || fail "the editor still runs a second after SIGTERM while printing"
wait_for "EXIT=143"
expect_usable_terminal "SIGTERM-printing"

start_editor_window "GRIDWARD_PRINTER=$fifo"
pid=$editor_pid
tmx send-keys -t victim p
sleep 0.3
tmx kill-window -t victim
wait_process_gone "$pid" 12 || fail "the editor still runs a second after its terminal closed while printing"
echo "PASS"
