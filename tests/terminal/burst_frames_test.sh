#!/usr/bin/env bash
# Keys that already wait are worked through without a frame of their own: a burst of 100 Down
# keys ends on the right screen in at most a few writes (one when the burst is read at once,
# one more for each 100 ms it takes), where every key was drawn before. A key held down, which
# arrives key by key, still shows every step. With the plan beside the list, a burst of moves
# on the plan ends with the plan as a whole redraw shows it. The editor's writes are watched
# with strace.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

require_strace

map="$TEST_TMPDIR/MAP.DAT"
for i in $(seq 1 85); do printf "\\x03\\x$(printf %02x "$i")\\x10"; done >"$map"
trace="$TEST_TMPDIR/trace"

tmux_start 80 25
tmux_run "cd '$TEST_TMPDIR' && ASAN_OPTIONS=detect_leaks=0 '$strace_bin' -o '$trace' -s 4096 \
-y -e trace=read,write -e signal=none '$GRIDWARD_BIN' MAP.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
# shellcheck disable=SC2046 # one word per key
tmx send-keys -t main $(printf 'Down %.0s' $(seq 100))
wait_for_row 21 "  85    1  Building"
sleep 0.3
# A held key: Up every 30 ms, each read on its own.
for _ in $(seq 20); do
    tmux_keys Up
    sleep 0.03
done
wait_for_row 2 "  65 "
tmux_keys Escape
wait_for "EXIT=0"

# The writes to the terminal (the signal pipe's one-byte wake-ups aside), by the keys read
# before them: the burst's Down keys (ESC O B), then the held Up keys (ESC O A).
counts=$(awk '
    /^read\(0, ".+", [0-9]+\) += [1-9]/ { keys = keys $2 }
    /^write\([0-9]+, "/ && !/^write\([0-9]+, "\\0", 1\)/ {
        if (index(keys, "\\33OB")) { phase = 1 }
        if (index(keys, "\\33OA")) { phase = 2 }
        n[phase]++; keys = ""
    }
    END { print n[1] + 0, n[2] + 0 }' <(terminal_trace "$trace"))
read -r burst held <<<"$counts"
echo "writes: $burst for the burst of 100 Down keys, $held for 20 held Up keys"
[ "$burst" -ge 1 ] && [ "$burst" -le 4 ] || fail "the burst of 100 keys took $burst writes"
[ "$held" -ge 15 ] || fail "a held key showed only $held of its 20 steps"
tmux_stop

# 128 columns: 40 Shift+Right keys move entry 1 from X 1 to 41, its glyph across the plan,
# which is drawn for the frames only.
tmux_start 128 25
tmux_run "cd '$TEST_TMPDIR' && ASAN_OPTIONS=detect_leaks=0 '$strace_bin' -o '$trace' -s 4096 \
-y -e trace=read,write -e signal=none '$GRIDWARD_BIN' MAP.DAT; echo EXIT=\$?"
wait_for_row 24 "+0---------------------128"
# shellcheck disable=SC2046 # one word per key
tmx send-keys -t main $(printf 'S-Right %.0s' $(seq 40))
wait_for_row 2 "   1    1  Building, Red House w/Roof         41    16"
sleep 0.3
burst_screen=$(screen_colours)
tmux_keys C-l
sleep 0.3
[ "$(screen_colours)" = "$burst_screen" ] || {
    diff <(echo "$burst_screen") <(screen_colours) || true
    fail "after the burst of moves the screen was not as drawn whole"
}
tmux_keys Escape
wait_for_row 23 "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
# The writes from the first move read to the Ctrl+L ("\f"), the one-byte wake-ups aside.
moves=$(awk '
    /^read\(0, ".*1;2C/ && !seen { seen = 1; n = 0 }
    /^read\(0, "\\f"/ { print n + 0; exit }
    seen && /^write\([0-9]+, "/ && !/^write\([0-9]+, "\\0", 1\)/ { n++ }' <(terminal_trace "$trace"))
echo "writes: $moves for the burst of 40 moves on the plan"
[ "$moves" -ge 1 ] && [ "$moves" -le 4 ] || fail "the burst of 40 moves took $moves writes"
echo "PASS"
