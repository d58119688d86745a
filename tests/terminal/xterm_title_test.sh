#!/usr/bin/env bash
# The window's name in real terminals under Xvfb: the editor's title while it runs (the
# file, then the file modified, then as read again after U); when it ends, xterm takes the
# caller's title back from its title stack, and rxvt-unicode and pterm, which keep no such
# stack, show the shell's name (the title of what then runs there).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool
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
        [ "$tries" -gt 0 ] || fail "$kind's window is named \"$(window_name)\", expected \"$want\""
        sleep 0.05
    done
}

ran=0
for entry in xterm:CALLER urxvt:sh pterm:sh; do
    kind=${entry%%:*} after=${entry#*:}
    command -v "$kind" >/dev/null 2>&1 || {
        echo "($kind skipped: not installed)"
        continue
    }
    rm -f "$work/ended"
    term_start "gw-title-$kind" "$kind" -T CALLER -- sh -c "cd '$work' && $EDITOR_TERM &&
        env -u COMSPEC SHELL=/bin/sh '$GRIDWARD_BIN' map01.dat; touch '$work/ended'; sleep 30"
    wait_name "GRIDWARD - MAP01.DAT"
    x_keys Delete
    wait_name "GRIDWARD - MAP01.DAT [modified]"
    x_keys u # undone: as read, so Esc asks nothing
    wait_name "GRIDWARD - MAP01.DAT"
    x_keys Escape
    tries=100
    until [ -e "$work/ended" ]; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "the editor did not end in $kind"
        sleep 0.05
    done
    wait_name "$after"
    kill "$TERM_PID" 2>/dev/null || true
    wait "$TERM_PID" 2>/dev/null || true
    TERM_PID=""
    ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || skip "none of xterm, rxvt-unicode and pterm is installed"
echo "PASS ($ran terminals)"
