#!/usr/bin/env bash
# Input that reaches the editor in pieces, through a real pty: a paste whose text holds an end
# mark with commands behind it, as tmux hands a long paste over (pieces of 4,095 bytes) and as
# a slow link splits it (two writes 5 ms apart), runs no command; an X10 mouse report split by
# a gap is still one click, never its bytes as keys; a key release of kitty's protocol answers
# no question; Ctrl+L draws the size notice again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

# Bytes as the words of send-keys -H.
hex_words() { od -An -v -tx1; }
bar_on() { wait_until_style "$1" 3 "fg=d bg=d reverse"; }
# Down and Up, each waited for: every byte sent before them has been read and acted on.
settle() {
    tmux_keys Down
    bar_on 3
    tmux_keys Up
    bar_on 2
}

make_map
original=$(map_sum)
tmux_start 80 25
paste=$TEST_TMPDIR/paste.bin
{ head -c 4083 /dev/zero | tr '\0' A; printf '\033[201~e1\r0\r0\rs'; } >"$paste"

# tmux's own paste, which it writes in pieces: the first ends right after the text's end mark.
start_editor COMSPEC=/bin/sh
before=$(screen_text)
tmx load-buffer "$paste"
tmx paste-buffer -p -t main
settle
[ "$(screen_text)" = "$before" ] || fail "the tmux paste changed the list screen"
[ "$(map_sum)" = "$original" ] || fail "the tmux paste changed the map file"

# Two writes 5 ms apart: 100 bytes, then the rest.
{ printf '\033[200~'; cat "$paste"; printf '\033[201~'; } >"$paste.whole"
# shellcheck disable=SC2046 # the bytes are words
tmux_hex $(head -c 100 "$paste.whole" | hex_words)
sleep 0.005
# shellcheck disable=SC2046
tmux_hex $(tail -c +101 "$paste.whole" | hex_words)
settle
[ "$(screen_text)" = "$before" ] || fail "the paste in two writes changed the list screen"
[ "$(map_sum)" = "$original" ] || fail "the paste in two writes changed the map file"

# An X10 press on row 7, column 35 (the byte C, which would start the interpreter), with a
# gap of 60 ms after its first half: the bar goes to row 7, no interpreter starts.
tmux_hex 1b 5b 4d 20
sleep 0.06
tmux_hex 43 27
tmux_hex 1b 5b 4d 23 43 27 # its release
wait_until_style 7 3 "fg=d bg=d reverse"
screen_text | grep -q "Type EXIT to return" && fail "a split mouse report started the interpreter"
tmux_keys Home
bar_on 2

# A key release of kitty's protocol (y let go) answers no question; N does.
tmux_keys DC Escape
wait_for_row 23 "Exit without saving changes? (Y/N) >"
tmux_hex 1b 5b 31 32 31 3b 31 3a 33 75
tmux_keys n
wait_for_row 23 "Type H for Help."

# The size notice: drawn again by Ctrl+L after another program wrote over it.
tmux_resize 60 20
wait_for "80"
notice=$(screen_text)
printf 'SCRIBBLE' >"$(tmx display-message -p -t main '#{pane_tty}')"
wait_for "SCRIBBLE"
tmux_keys C-l
wait_gone "SCRIBBLE"
[ "$(screen_text)" = "$notice" ] || fail "Ctrl+L did not draw the size notice again"
tmux_resize 80 25
wait_for "Type H for Help."
tmux_keys Escape
wait_for_row 23 "Exit without saving changes? (Y/N) >"
tmux_keys y
wait_for "EXIT=0"
[ "$(map_sum)" = "$original" ] || fail "the map file changed"
expect_usable_terminal "input in pieces"
echo "PASS"
