#!/usr/bin/env bash
# xterm's window name under Xvfb: the editor's title while it runs (the file, then the file
# modified, then as read again after U), the caller's again when it ends (xterm's title
# stack).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool xterm
x_start
work="$X_TMPDIR/work"
mkdir -p "$work"
make_map "$work/MAP01.DAT"

window_name() {
    xdotool getwindowname "$TERM_WINDOW" 2>/dev/null || true
}
wait_name() {
    local want=$1 tries=100
    until [ "$(window_name)" = "$want" ]; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "xterm's window is named \"$(window_name)\", expected \"$want\""
        sleep 0.05
    done
}

term_start gw-title xterm -T CALLER -- \
    sh -c "cd '$work' && $EDITOR_TERM && '$GRIDWARD_BIN' map01.dat; touch '$work/ended'; sleep 30"
wait_name "GRIDWARD - MAP01.DAT"
x_keys Delete
wait_name "GRIDWARD - MAP01.DAT [modified]"
x_keys u # undone: as read, so Esc asks nothing
wait_name "GRIDWARD - MAP01.DAT"
x_keys Escape
tries=100
until [ -e "$work/ended" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the editor did not end"
    sleep 0.05
done
wait_name CALLER
echo PASS
