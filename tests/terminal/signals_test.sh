#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the run with exit status 128 + signal and the terminal
# restored: the last screen on the normal screen, echo and line mode back, so the shell in
# the pane works. A crash (SIGSEGV, SIGABRT) restores the terminal too and still dies of it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

pidfile=$TEST_TMPDIR/probe.pid

tmux_start 80 25
tmux_run "ulimit -c 0"
for case in "TERM 143" "HUP 129" "INT 130" "SEGV 139" "ABRT 134"; do
    set -- $case
    rm -f "$pidfile"
    # Under a non-interactive shell, which (unlike an interactive one) does not put the
    # terminal modes back itself after a program dies of a signal.
    tmux_run "bash -c 'PROBE_PIDFILE=$pidfile \"$PROBE_BIN\"; echo EXIT=\$?' 2>/dev/null"
    wait_for "COUNT 0"
    tmux_keys Home
    wait_for_row 13 "COUNT 1"
    pid=$(cat "$pidfile")
    kill -s "$1" "$pid"
    wait_for "EXIT=$2"
    wait_process_gone "$pid" 10 || fail "the probe is still running after SIG$1"
    case $1 in
    TERM | HUP | INT)
        # The screen the model last showed stays on the normal screen.
        expect_row 1 " $ProbeTitle"
        expect_row 12 "KEY 0 71"
        ;;
    esac
    expect_usable_terminal "SIG$1"
done
echo "PASS"
