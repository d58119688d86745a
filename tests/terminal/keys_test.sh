#!/usr/bin/env bash
# Keys arrive as PC key values: tmux's own key names (as a terminal sends them in its
# current mode), then raw byte sequences of xterm, tmux/screen, rxvt and the Linux console.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

count=0
# check_key "KEY ..." send-keys arguments...
check_key() {
    local want=$1
    shift
    count=$((count + 1))
    tmux_keys "$@"
    wait_for_row 13 "COUNT $count"
    expect_row 12 "$want"
    expect_row 13 "COUNT $count" # one key, not several
}

tmux_start 80 25
start_probe

# Key names.
check_key "KEY 0 71" Home
check_key "KEY 0 79" End
check_key "KEY 0 73" PPage
check_key "KEY 0 81" NPage
check_key "KEY 0 72" Up
check_key "KEY 0 80" Down
check_key "KEY 0 75" Left
check_key "KEY 0 77" Right
check_key "KEY 0 82" IC
check_key "KEY 0 83" DC
check_key "KEY 0 46" M-c
check_key "KEY 0 48" M-b
check_key "KEY 0 46" M-C
check_key "KEY 27" Escape
check_key "KEY 0 59" F1
check_key "KEY 0 68" F10
check_key "KEY 0 134" F12
check_key "KEY 0 15" BTab
check_key "KEY 0 119" C-Home
check_key "KEY 13" Enter
check_key "KEY 8" BSpace
check_key "KEY 9" Tab
check_key "KEY 1" C-a
check_key "KEY 97" a
check_key "KEY 69" E
check_key "KEY 27" Escape

# Raw sequences: the fallback table, whatever the terminal description says.
check_key "KEY 0 71" -H 1b 5b 31 7e # ESC [ 1 ~
check_key "KEY 0 71" -H 1b 5b 37 7e # ESC [ 7 ~ (rxvt)
check_key "KEY 0 71" -H 1b 5b 48    # ESC [ H (xterm)
check_key "KEY 0 71" -H 1b 4f 48    # ESC O H (application mode)
check_key "KEY 0 79" -H 1b 5b 34 7e # ESC [ 4 ~
check_key "KEY 0 79" -H 1b 5b 38 7e # ESC [ 8 ~ (rxvt)
check_key "KEY 0 79" -H 1b 5b 46    # ESC [ F
check_key "KEY 0 79" -H 1b 4f 46    # ESC O F
check_key "KEY 0 82" -H 1b 5b 32 7e # ESC [ 2 ~
check_key "KEY 0 83" -H 1b 5b 33 7e # ESC [ 3 ~
check_key "KEY 0 73" -H 1b 5b 35 7e # ESC [ 5 ~
check_key "KEY 0 81" -H 1b 5b 36 7e # ESC [ 6 ~
check_key "KEY 0 72" -H 1b 4f 41    # ESC O A
check_key "KEY 0 80" -H 1b 5b 42    # ESC [ B
check_key "KEY 0 77" -H 1b 4f 43    # ESC O C
check_key "KEY 0 75" -H 1b 5b 44    # ESC [ D
check_key "KEY 0 59" -H 1b 5b 5b 41 # ESC [ [ A (Linux console F1)
check_key "KEY 0 46" -H 1b 63       # ESC c: Alt+C
check_key "KEY 0 48" -H 1b 62       # ESC b: Alt+B
check_key "KEY 8" -H 7f             # DEL is Backspace
check_key "KEY 8" -H 08
check_key "KEY 195 169" -H c3 a9    # a UTF-8 character is one key
check_key "KEY 0 255" -H 1b 5b 32 35 7e # F13: no PC key, still an extended key
# A terminal's report and a terminal string are no keys: the key behind each is the next
# one. A click is one key that nothing takes, never the letters of its bytes.
check_key "KEY 97" -H 1b 5b 3f 31 3b 32 63 61          # ESC [ ? 1 ; 2 c, then a
check_key "KEY 99" -H 1b 5d 30 3b 68 65 6c 6c 6f 07 63 # ESC ] 0 ; hello BEL, then c
check_key "KEY 0 255" -H 1b 5b 4d 20 63 53             # X10 click at column 67 (C, S)

# Two keys in one burst are two keys.
count=$((count + 2))
tmux_hex 1b 5b 41 1b 5b 42
wait_for_row 13 "COUNT $count"
expect_row 12 "KEY 0 80"

# pollKey: the keys that came meanwhile, then nothing, without waiting.
count=$((count + 1))
tmux_keys C-w x Home Escape
wait_for_row 14 "POLLED / 120 / 0 71 / 27"
expect_row 13 "COUNT $count"

tmux_keys C-x
wait_for "EXIT=0"

# ESCDELAY sets how long Esc waits for the rest of a sequence: with a long one, Esc and a
# letter sent separately still make Alt and the letter.
tmux_run clear
start_probe ESCDELAY=2000
tmux_keys Escape
tmux_keys c
wait_for_row 13 "COUNT 1"
expect_row 12 "KEY 0 46"
tmux_keys C-x
wait_for "EXIT=0"
echo "PASS"
