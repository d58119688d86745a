#!/usr/bin/env bash
# The terminal strings a terminal may send (OSC, DCS, APC, PM, SOS, 7- and 8-bit), and mouse
# reports whose bytes spell commands, typed at the list, at the exit question and at a prompt:
# they run no command, answer no question and type nothing. Then a paste that holds its own
# end mark is one paste.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

work=$TEST_TMPDIR
cp "$here/../../examples/AIRFIELD.DAT" "$work/MAP01.DAT"
printf '#!/bin/sh\ntouch "%s/interpreter-ran"\n' "$work" >"$work/shell"
chmod +x "$work/shell"
strings=()
while IFS=$'\t' read -r name bytes; do
    case $name in '#'* | '') continue ;; esac
    strings+=("$bytes")
done <"$here/../fixtures/terminal-strings.txt"
[ "${#strings[@]}" -eq 36 ] || fail "expected 36 terminal strings, read ${#strings[@]}"
# X10 clicks in columns 35 (C), 51 (S), 49 (Q), 89 (y) and 68 (D), and an SGR one.
clicks=("1b 5b 4d 20 43 35" "1b 5b 4d 20 53 35" "1b 5b 4d 20 51 35" "1b 5b 4d 20 79 35"
    "1b 5b 4d 20 64 35" "1b 5b 3c 30 3b 38 39 3b 32 31 4d")

send_all() {
    local s
    for s in "${strings[@]}" "$@"; do
        # shellcheck disable=SC2086 # the bytes are words
        tmux_hex $s
    done
}

tmux_start 80 25
tmux_run "cd '$work' && COMSPEC='$work/shell' GRIDWARD_PRINTER='$work/printer' '$GRIDWARD_BIN' MAP01.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
list=$(screen_text)

# On the list: nothing happens; the D behind them changes the scheme as it should.
send_all
tmux_keys d
wait_for "[EGA]"
tmux_keys d d
wait_for "[CGA]"
sleep 0.3
[ "$(screen_text)" = "$list" ] || { show_pane; fail "a terminal string changed the list screen"; }

# At the exit question, after an edit: still asked, nothing answered.
tmux_keys DC Escape
wait_for "Exit without saving changes?"
send_all "${clicks[@]}"
sleep 0.5
expect_row 23 "Exit without saving changes? (Y/N) >"
tmux_keys n
wait_for "Type H for Help."

# At a prompt: nothing typed; the entry keeps its values.
tmux_keys IC e
wait_for "Object >"
send_all "${clicks[@]}"
sleep 0.5
expect_row 23 "Object >"
tmux_keys Enter Enter Enter
wait_for "Type H for Help."
[ "$(screen_text)" = "$list" ] || { show_pane; fail "the list is not as it was after the prompt"; }

# A paste of "x ESC[201~ D c": one paste, refused; no scheme change, no interpreter.
tmux_hex 1b 5b 32 30 30 7e 78 20 1b 5b 32 30 31 7e 20 44 20 63 1b 5b 32 30 31 7e
sleep 0.5
expect_row 23 " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]"

tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
[ ! -e "$work/interpreter-ran" ] || fail "the interpreter ran"
[ ! -e "$work/printer" ] || fail "something was printed"
cmp -s "$work/MAP01.DAT" "$here/../../examples/AIRFIELD.DAT" || fail "the map was changed"
echo "PASS"
