#!/usr/bin/env bash
# Without a usable terminal the probe does not start: one line on standard error, exit 1.
# A description whose strings carry padding (the VT100's "$<5>" delays) shows none of it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

tmux_start 80 25
check=0
check_refusal() {
    local setting=$1 redirect=$2 message=$3
    # A mark of its own per check, so the wait cannot match the previous check's screen.
    check=$((check + 1))
    tmux_run "clear; env $setting '$PROBE_BIN' $redirect; echo EXIT=\${PIPESTATUS[0]} CHECK=$check"
    wait_for "EXIT=1 CHECK=$check"
    expect_row 1 "probe: $message"
    expect_row 2 "EXIT=1 CHECK=$check"
}
check_refusal "" "</dev/null" "standard input and output must be a terminal"
check_refusal "" "| cat" "standard input and output must be a terminal"
check_refusal "-u TERM" "" "TERM is not set, so the terminal type is unknown"
check_refusal "TERM=dumb" "" 'the terminal type "dumb" cannot show a full screen'
check_refusal "TERM=gridward-no-such-terminal" "" 'unknown terminal type "gridward-no-such-terminal"'

if infocmp vt100 >/dev/null 2>&1; then
    cp "$here/../../examples/AIRFIELD.DAT" "$TEST_TMPDIR/MAP01.DAT"
    tmux_run "clear; cd '$TEST_TMPDIR' && TERM=vt100 '$GRIDWARD_BIN' MAP01.DAT; echo EXIT=\$?"
    wait_for "Type H for Help."
    tmux_keys Down
    wait_for_row 3 "   2 "
    if screen_text | grep -qF '$<'; then
        fail "padding of the VT100's description reached the screen"
    fi
    tmux_keys Escape
    wait_for "EXIT=0"
fi
echo "PASS"
