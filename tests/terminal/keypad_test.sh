#!/usr/bin/env bash
# The numeric keypad in real terminals under Xvfb (rxvt-unicode and PuTTY, which send the
# keypad's application sequences ESC O w, ESC O q, ..., and xterm): with NumLock off its
# keys move, cut and paste as on a PC; with NumLock on it types digits. Checked on the
# saved file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool import convert
x_start

work="$X_TMPDIR/work"
mkdir -p "$work"
map="$work/MAP01.DAT"

ran=0
for kind in urxvt xterm pterm; do
    command -v "$kind" >/dev/null 2>&1 || {
        echo "($kind skipped: not installed)"
        continue
    }
    make_map "$map" # A = 03 0A 14, B = 11 1E 28, C = 15 32 3C
    term_start "gw-keypad-$kind" "$kind" -- \
        sh -c "cd '$work' && $EDITOR_TERM && exec '$GRIDWARD_BIN' MAP01.DAT"
    wait_field 1 # the list's header
    # NumLock off. End, Del: C cut (A B). Home, Ins: C A B. PgDn, Up, Del: A cut (C B).
    # PgUp, Down, Ins: C A B, the bar on A. The centre key has no command. S saves.
    x_keys KP_End KP_Delete KP_Home KP_Insert KP_Next KP_Up KP_Delete KP_Prior KP_Down \
        KP_Insert KP_Begin KP_Left KP_Right s
    wait_file_bytes "$map" 10 "15 32 3c 03 0a 14 11 1e 28 00"
    # NumLock on: digits for the edit of entry 2, object 2 (code 05) at 15, 9; keypad Enter.
    # Not in PuTTY: it sends the application strings with NumLock on too (its NumLock key is
    # PF1); its users switch the application keypad off in its settings to type digits.
    if [ "$kind" != pterm ]; then
        x_keys Num_Lock e KP_2 KP_Enter KP_1 KP_5 KP_Enter KP_9 KP_Enter Num_Lock s
        wait_file_bytes "$map" 10 "15 32 3c 05 0f 09 11 1e 28 00"
    fi
    x_keys Escape
    term_wait_gone
    ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || skip "none of rxvt-unicode, xterm and pterm is installed"
echo "PASS ($ran terminals)"
