#!/usr/bin/env bash
# Tones and the bell reach the terminal as bells (two for the two-tone alert); printer
# bytes go to the device named by GRIDWARD_PRINTER, and a failing device gives its code.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

bells=$TEST_TMPDIR/bells
printer=$TEST_TMPDIR/lpt1
tmux_start 80 25
tmx set-option -g monitor-bell on \; set-option -g bell-action any \; \
    set-hook -g alert-bell "run-shell 'echo bell >> $bells'"

bell_count() {
    [ -f "$bells" ] && wc -l <"$bells" || echo 0
}

wait_bells() {
    local want=$1
    for _ in $(seq 60); do
        [ "$(bell_count)" -ge "$want" ] && break
        sleep 0.05
    done
    sleep 0.2 # no more than that
    [ "$(bell_count)" -eq "$want" ] || fail "$(bell_count) bells, expected $want"
}

start_probe "GRIDWARD_PRINTER=$printer"
tmux_keys C-t
wait_bells 2
tmux_keys C-g
wait_bells 3

tmux_keys C-p
wait_for_row 14 "PRINT 0"
tmux_keys C-p
wait_for_row 13 "COUNT 4"
expect_row 14 "PRINT 0"
[ "$(od -An -c "$printer" | tr -s ' ')" = " P R O B E \r \n P R O B E \r \n" ] ||
    fail "printer got: $(od -An -c "$printer")"
tmux_keys C-x
wait_for "EXIT=0"

# The Linux console: each tone sets the bell's pitch and length first; the bell itself
# gets the console's own pitch back.
tmux_run clear
start_probe TERM=linux
tmx pipe-pane -O -t main "cat > $TEST_TMPDIR/output"
# One key at a time: a key still waiting would make the alert a burst's single bell.
tmux_keys C-t
wait_for_row 13 "COUNT 1"
tmux_keys C-g
wait_for_row 13 "COUNT 2"
tmux_keys C-x
wait_for "EXIT=0"
tmx pipe-pane -t main
for sound in '\033[10;1000]\033[11;55]\a\033[10;600]\033[11;55]\a' '\033[10]\033[11]\a'; do
    grep -qF "$(printf "$sound")" "$TEST_TMPDIR/output" ||
        fail "not sent: $sound; sent: $(od -c "$TEST_TMPDIR/output" | head -20)"
done

tmux_run clear
start_probe "GRIDWARD_PRINTER=/dev/full"
tmux_keys C-p
wait_for_row 14 "PRINT 27"
tmux_keys C-x
wait_for "EXIT=0"

tmux_run clear
start_probe "GRIDWARD_PRINTER=$TEST_TMPDIR/no-such-dir/lpt1"
tmux_keys C-p
wait_for_row 14 "PRINT 68"
tmux_keys C-x
wait_for "EXIT=0"
echo "PASS"
