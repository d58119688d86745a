#!/usr/bin/env bash
# The list scrolls beside the plan in real terminals under Xvfb, at 128 x 25: xterm has left
# and right margins, says so when asked, and is sent a scroll of the list's columns alone;
# rxvt-unicode has none and gets whole rows, the plan drawn again. After a scroll down past
# the window's end and one up past its top, each terminal looks exactly as when the whole
# screen is drawn again (Ctrl+L), pixel for pixel; so it does after a page down and a cut.
# xterm runs on a light theme and on a dark one (-rv).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool import compare strace
x_start
TERM_COLS=128
work="$X_TMPDIR/work"
mkdir -p "$work"
cp "$here/../../examples/AIRFIELD.DAT" "$work/AIRFIELD.DAT"
log="$X_TMPDIR/writes"

# Polls until the editor has written nothing more for 0.3 s.
wait_settled() {
    local size=-1 now tries=100
    while [ "$tries" -gt 0 ]; do
        now=$(stat -c %s "$log" 2>/dev/null || echo 0)
        [ "$now" = "$size" ] && [ "$now" != 0 ] && return 0
        size=$now
        sleep 0.3
        tries=$((tries - 1))
    done
    fail "the editor kept writing"
}

margin_scrolls() {
    grep -c '\\33\[?69h' "$log" || true
}

# The terminal's picture against the same screen drawn whole again: no pixel differs.
expect_as_redrawn() { # NAME
    local scrolled="$X_TMPDIR/$1-scrolled.png" redrawn="$X_TMPDIR/$1-redrawn.png" writes
    wait_settled
    shot "$scrolled"
    writes=$(stat -c %s "$log")
    x_keys ctrl+l
    local tries=100
    while [ "$(stat -c %s "$log")" = "$writes" ]; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$1: Ctrl+L drew nothing"
        sleep 0.05
    done
    wait_settled
    shot "$redrawn"
    local differ
    differ=$(compare -metric AE "$scrolled" "$redrawn" null: 2>&1 || true)
    [ -z "${GRIDWARD_KEEP_SHOTS:-}" ] || cp "$scrolled" "$redrawn" "$GRIDWARD_KEEP_SHOTS"/
    [ "$differ" = 0 ] || fail "$1: $differ pixels differ from the screen drawn again"
}

scroll_both_ways() { # KIND, the margin scrolls each scroll is expected to send (0 or 1), OPTIONS
    local kind=$1 each=$2
    shift 2
    : >"$log"
    term_start "scroll-$kind" "$kind" "$@" -- sh -c "cd '$work' && $EDITOR_TERM && strace -f -e trace=write -s 4096 -o '$log' '$GRIDWARD_BIN' AIRFIELD.DAT"
    local tries=100
    until grep -q 'Type H for Help' "$log" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$kind: the editor did not start"
        sleep 0.05
    done
    wait_settled
    for _ in $(seq 19); do
        x_keys Down
    done
    wait_settled
    local before
    before=$(margin_scrolls)
    x_keys Down Down Down
    expect_as_redrawn "$kind-down"
    [ "$(margin_scrolls)" = $((before + 3 * each)) ] ||
        fail "$kind: $(($(margin_scrolls) - before)) scrolls within margins, not $((3 * each))"
    for _ in $(seq 19); do
        x_keys Up
    done
    wait_settled
    before=$(margin_scrolls)
    x_keys Up
    expect_as_redrawn "$kind-up"
    [ "$(margin_scrolls)" = $((before + each)) ] ||
        fail "$kind: $(($(margin_scrolls) - before)) scrolls within margins, not $each"
    x_keys Next
    expect_as_redrawn "$kind-page"
    x_keys Delete
    expect_as_redrawn "$kind-cut"
    x_keys Escape
    wait_settled
    x_keys y
    term_wait_gone 5
}

ran=0
if command -v xterm >/dev/null 2>&1; then
    scroll_both_ways xterm 1
    scroll_both_ways xterm 1 -rv
    ran=$((ran + 1))
fi
if command -v urxvt >/dev/null 2>&1; then
    scroll_both_ways urxvt 0
    ran=$((ran + 1))
fi
[ "$ran" -gt 0 ] || skip "neither xterm nor rxvt-unicode is installed"
if [ -n "${GRIDWARD_KEEP_SHOTS:-}" ]; then
    cp "$X_TMPDIR"/*.png "$GRIDWARD_KEEP_SHOTS"/
fi
echo "PASS"
