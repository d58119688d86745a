#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the run with exit status 128 + signal and the terminal
# restored: the last screen on the normal screen, echo and line mode back, so the shell in
# the pane works. A crash (SIGSEGV, SIGABRT) and every other signal whose default ends the
# process restore the terminal too and still die of it; SIGXFSZ is ignored. A stop signal ends
# the run within a second in the interpreter and in a call that never returns. Ctrl+\ and
# Ctrl+C typed while the interpreter starts and ends never end the probe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

pidfile=$TEST_TMPDIR/probe.pid

tmux_start 80 25
tmux_run "ulimit -c 0"
rtmin=$(kill -l RTMIN)
for case in "TERM 143" "HUP 129" "INT 130" "SEGV 139" "ABRT 134" "QUIT 131" "TRAP 133" \
    "USR1 138" "USR2 140" "ALRM 142" "XCPU 152" "VTALRM 154" "PROF 155" "SYS 159" \
    "PWR 158" "RTMIN $((128 + rtmin))"; do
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

# A stop signal ends the run within a second whatever it waits on: the interpreter, and a
# call that never returns by itself (a stalled file).
for case in "TERM 143" "INT 130"; do
    set -- $case
    tmux_run "clear; bash -c 'COMSPEC=/bin/sh PROBE_PIDFILE=$pidfile \"$PROBE_BIN\"; echo EXIT=\$?' 2>/dev/null"
    wait_for "COUNT 0"
    tmux_keys C-o
    sleep 0.3
    kill -s "$1" "$(cat "$pidfile")"
    wait_process_gone "$(cat "$pidfile")" 12 || fail "the probe still runs a second after SIG$1 in the interpreter"
    wait_for "EXIT=$2"
    expect_usable_terminal "SIG$1-interpreter"
done
tmux_run "clear; bash -c 'PROBE_PIDFILE=$pidfile \"$PROBE_BIN\"; echo EXIT=\$?' 2>/dev/null"
wait_for "COUNT 0"
tmux_keys C-r
wait_for_row 14 "STALLED"
kill -TERM "$(cat "$pidfile")"
wait_process_gone "$(cat "$pidfile")" 12 || fail "the probe still runs a second after SIGTERM in a stalled call"
wait_for "EXIT=143"
expect_usable_terminal "SIGTERM-stalled"

# SIGXFSZ is ignored: the probe goes on.
tmux_run "clear; bash -c 'PROBE_PIDFILE=$pidfile \"$PROBE_BIN\"; echo EXIT=\$?' 2>/dev/null"
wait_for "COUNT 0"
kill -s XFSZ "$(cat "$pidfile")"
tmux_keys Home
wait_for_row 13 "COUNT 1"
tmux_keys C-x
wait_for "EXIT=0"

# The keyboard's signals in the moments around the interpreter, when the terminal is in its
# normal mode: Ctrl+\ and Ctrl+C keep coming while a brief interpreter starts and ends, typed
# into the pane and, to land in the moment after it ends, put into the terminal's
# input (TIOCSTI) by a program it leaves behind.
brief=$TEST_TMPDIR/brief-shell
injectors=$TEST_TMPDIR/injectors
cat >"$brief" <<SH
#!/bin/sh
trap "" INT QUIT
perl -e '\$SIG{QUIT} = \$SIG{INT} = "IGNORE";
    open(my \$tty, "+<", "/dev/tty") or exit 1;
    select(undef, undef, undef, 0.03);
    for my \$i (1 .. 20000) {
        my \$key = \$i % 2 ? "\\x1c" : "\\x03";
        ioctl(\$tty, 0x5412, \$key) or exit 1;
    }' &
echo \$! >>'$injectors'
sleep 0.05
SH
chmod +x "$brief"
# A job of the pane's shell on its own, so that the keys' signals reach the probe alone.
tmux_run "clear; COMSPEC=$brief PROBE_PIDFILE=$pidfile '$PROBE_BIN'; echo EXIT=\$?"
wait_for "COUNT 0"
for _ in $(seq 6); do
    tmux_keys C-o
    for _ in $(seq 8); do
        tmux_keys 'C-\' C-c
        sleep 0.01
    done
    sleep 0.3
done
# Until the keys stop coming.
for pid in $(cat "$injectors"); do
    wait_process_gone "$pid" 100 || fail "the program putting keys into the terminal still runs"
done
process_gone "$(cat "$pidfile")" && fail "a key typed around the interpreter ended the probe"
tmux_keys C-x
# The probe works through the keys still queued before it reads the C-x: slow under the
# sanitizers on a loaded machine.
wait_for "EXIT=0" 30
expect_usable_terminal "interpreter-keys"
echo "PASS"
