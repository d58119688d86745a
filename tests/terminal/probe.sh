# Runs the terminal probe (tests/terminal/probe.cpp) in the tmux pane. Source after tmux.sh.

PROBE_BIN=${PROBE_BIN:?PROBE_BIN must name the built probe}
[ -x "$PROBE_BIN" ] || fail "no probe at $PROBE_BIN"

ProbeTitle="GRIDWARD TERMINAL PROBE"

# Starts the probe from the pane's shell, with optional VAR=value words before it; the
# shell prints "EXIT=status" when it ends.
start_probe() {
    tmux_run "env $* '$PROBE_BIN'; echo EXIT=\$?"
    wait_for "COUNT 0"
}

# Sends keys (tmux names) and waits for the key count to reach N.
keys_then_count() {
    local count=$1
    shift
    tmux_keys "$@"
    wait_for_row 13 "COUNT $count"
}
