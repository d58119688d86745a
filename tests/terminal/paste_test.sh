#!/usr/bin/env bash
# Pasted text never becomes commands: a bracketed paste on the list window is one refused
# key (no command of it runs), a paste into a prompt is typed into the line as text, and
# without bracketed paste the keys waiting when the interpreter starts are thrown away, so
# pasted lines never reach it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/editor.sh"

make_map
original=$(map_sum)
tmux_start 80 25
paste=$TEST_TMPDIR/paste.txt
printf 'xyz c\ntouch PWNED\nexit\n' >"$paste"
tmx load-buffer "$paste"

# A bracketed paste on the list window: nothing runs, nothing changes.
start_editor COMSPEC=/bin/sh
before=$(screen_text)
tmx paste-buffer -p -t main
sleep 0.5
[ ! -e "$TEST_TMPDIR/PWNED" ] || fail "a pasted line ran in the interpreter"
[ "$(screen_text)" = "$before" ] || fail "the paste changed the list screen"
# Unchanged: Esc leaves without asking.
tmux_keys Escape
wait_for "EXIT=0"
[ "$(map_sum)" = "$original" ] || fail "the paste changed the map file"

# A paste into a prompt is text; its line end does not end the line.
printf '12\n' >"$paste"
tmx load-buffer "$paste"
start_editor
tmux_keys e
wait_for_row 23 "Object >"
tmx paste-buffer -p -t main
wait_for_row 23 "Object > 12"
sleep 0.2
expect_row 23 "Object > 12"
tmux_keys Enter
wait_for_row 23 "X Coordinate >"
tmux_keys Enter Enter
wait_for_row 2 "   1   12  "
tmux_keys Escape
wait_for_row 23 "Exit without saving changes? (Y/N) >"
tmux_keys y
wait_for "EXIT=0"

# Without bracketed paste the pasted c starts the interpreter, and the rest of the paste,
# waiting meanwhile, is thrown away instead of run. The mode is on while the editor has the
# terminal and off while the interpreter has it and after the end.
output=$TEST_TMPDIR/output
printf 'c\ntouch PWNED\nexit\n' >"$paste"
tmx load-buffer "$paste"
tmx pipe-pane -O -t main "cat > $output"
# The last bracketed-paste mode the terminal was set to: h (on) or l (off).
paste_mode() {
    grep -ao $'\e\\[?2004[hl]' "$output" | tail -1 | tail -c 2
}
start_editor COMSPEC=/bin/sh
[ "$(paste_mode)" = h ] || fail "bracketed paste is not on while the editor runs"
tmx paste-buffer -t main
wait_for "Type EXIT to return to GRIDWARD."
tmux_run 'echo IN-SH-$((6 * 7))'
wait_for "IN-SH-42"
[ ! -e "$TEST_TMPDIR/PWNED" ] || fail "a pasted line ran in the interpreter"
[ "$(paste_mode)" = l ] || fail "bracketed paste is on while the interpreter runs"
tmux_run exit
wait_for_row 23 "Type H for Help."
[ "$(paste_mode)" = h ] || fail "bracketed paste is not on again after the interpreter"
# The pane's own shell may switch it on for itself afterwards: the editor's end switches it off.
seen=$(stat -c %s "$output")
tmux_keys Escape
wait_for "EXIT=0"
tail -c +$((seen + 1)) "$output" | grep -aq $'\e\\[?2004l' || fail "bracketed paste is not switched off at the end"
tmx pipe-pane -t main
expect_usable_terminal "paste"
echo "PASS"
