#!/usr/bin/env bash
# Every key string that the descriptions of xterm, rxvt-unicode, screen, the Linux console,
# the VT220 and PuTTY name, sent through a pseudo-terminal to the probe running with that
# TERM, is one key with the PC value of that key. Keys without a PC equivalent (F13 and
# up, Help, a mouse report's start) still arrive as one extended key. Descriptions this
# machine lacks are skipped (Debian's ncurses-term has them all).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

# The PC value of a key capability; empty for one that needs only to be some extended key.
pc_value() {
    case $1 in
    kbs) echo "8" ;;
    kent) echo "13" ;;
    khome | ka1 | kfnd) echo "0 71" ;; # a VT220's Find sits where Home does
    kcuu1) echo "0 72" ;;
    kpp | ka3) echo "0 73" ;;
    kcub1) echo "0 75" ;;
    kb2 | kbeg) echo "0 76" ;;
    kcuf1) echo "0 77" ;;
    kend | kc1 | kslt) echo "0 79" ;; # and its Select where End does
    kcud1) echo "0 80" ;;
    knp | kc3) echo "0 81" ;;
    kich1) echo "0 82" ;;
    kdch1) echo "0 83" ;;
    kcbt) echo "0 15" ;;
    kf[1-9]) echo "0 $((58 + ${1#kf}))" ;;
    kf10) echo "0 68" ;;
    kf11) echo "0 133" ;;
    kf12) echo "0 134" ;;
    esac
}

# PuTTY's description names its keypad's application strings by another layout than the
# one PuTTY sends (keypad 1, End, sends ESC O q, which the description calls ka1): the key
# is the one of the string's place on the keypad.
putty_keypad() {
    case $1 in
    ka1) echo "0 79" ;; # ESC O q, keypad 1: End
    ka3) echo "0 81" ;; # ESC O s, keypad 3: PgDn
    kb2) echo "0 80" ;; # ESC O r, keypad 2: Down
    kc1) echo "0 82" ;; # ESC O p, keypad 0: Ins
    kc3) echo "0 83" ;; # ESC O n, keypad point: Del
    esac
}

count=0
checked=0
ran=0
tmux_start 80 25
for type in xterm rxvt-unicode screen linux vt220 putty; do
    if ! infocmp "$type" >/dev/null 2>&1; then
        echo "($type skipped: no description of it on this machine)"
        continue
    fi
    tmux_run clear
    count=0
    start_probe "TERM=$type"
    # The key capabilities with a string value: "name=value," lines of infocmp -1.
    for cap in $(infocmp -1 "$type" | sed -nE 's/^\t(k[a-zA-Z0-9]+)=.*/\1/p'); do
        bytes=$(tput -T "$type" "$cap" | od -An -v -tx1 | tr -s ' \n' ' ')
        read -r -a hex <<<"$bytes"
        # Single bytes other than Backspace's (^Z for suspend, ...) are typed characters;
        # kmous is the start of a mouse report, which is no key.
        if { [ "${hex[0]}" != 1b ] && [ "$cap" != kbs ]; } || [ "$cap" = kmous ]; then
            continue
        fi
        want=$(pc_value "$cap")
        if [ "$type" = putty ] && [ -n "$(putty_keypad "$cap")" ]; then
            want=$(putty_keypad "$cap")
        fi
        count=$((count + 1))
        tmux_hex "${hex[@]}"
        wait_for_row 13 "COUNT $count"
        got=$(screen_row 12)
        if [ -n "$want" ]; then
            [ "$got" = "KEY $want" ] ||
                fail "$type $cap (${hex[*]}) gave \"$got\", expected \"KEY $want\""
        else
            [[ $got =~ ^KEY\ 0\ [0-9]+$ ]] ||
                fail "$type $cap (${hex[*]}) gave \"$got\", expected one extended key"
        fi
        checked=$((checked + 1))
    done
    expect_row 13 "COUNT $count" # each string one key
    tmux_keys C-x
    wait_for "EXIT=0"
    ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || skip "none of the terminal descriptions is on this machine"
echo "PASS ($checked key strings of $ran terminal types)"
