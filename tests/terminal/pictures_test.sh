#!/usr/bin/env bash
# The screens on a real terminal are the same pictures as on the headless platform: the
# golden screens of the list window in the three display schemes and with the bar on entries
# 85 and 86, of the help page and of the object list, text, colours and cursor.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

# The codes of the catalogue in object-number order.
codes=(3 5 55 63 17 61 11 57 21 23 25 27 43 45 47 49 35 37 39 41 29 65 31 33 9 13 53 59 15 1 67)

# Writes a map of N entries whose codes run through the catalogue, x = i, y = 2i (mod 256),
# with "I:CODE:X:Y" words putting other entries in, padded with zeros to MIN bytes.
write_map() {
    local path=$1 count=$2 min=$3 i code x y word bytes=""
    shift 3
    for ((i = 1; i <= count; i++)); do
        code=${codes[(i - 1) % ${#codes[@]}]} x=$((i % 256)) y=$((2 * i % 256))
        for word in "$@"; do
            if [ "${word%%:*}" = "$i" ]; then
                IFS=: read -r _ code x y <<<"$word"
            fi
        done
        bytes+=$(printf '\\x%02x\\x%02x\\x%02x' "$code" "$x" "$y")
    done
    printf '%b' "$bytes" >"$path"
    [ "$(stat -c %s "$path")" -ge "$min" ] || truncate -s "$min" "$path"
}

tmux_start 80 25

# Entries 26 to 45 with the bar on 44; entry 30 empty, entry 31 a code no catalogue lists.
write_map "$TEST_TMPDIR/MAP.DAT" 45 256 30:255:0:0 31:2:10:20
tmux_run "cd '$TEST_TMPDIR' && '$GRIDWARD_BIN' MAP.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys End Up
wait_for_screen list-cga
tmux_keys h
wait_for_screen help
tmux_keys x
wait_for_screen list-cga
tmux_keys O
wait_for_screen object-list-cga
tmux_keys x D
wait_for_screen list-ega
tmux_keys d
wait_for_screen list-hga
tmux_keys o
wait_for_screen object-list-hga
tmux_keys x D
wait_for_screen list-cga
tmux_keys Escape
wait_for "EXIT=0"

# 85 entries, an empty one pasted in front of entry 85, which moves to 86.
write_map "$TEST_TMPDIR/LONG.DAT" 85 0
tmux_run "clear; '$GRIDWARD_BIN' LONG.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys End IC Down
wait_for_screen list-bar-86
tmux_keys Up
wait_for_screen list-bar-85
tmux_keys Escape
wait_for "Exit without saving changes?"
tmux_keys y
wait_for "EXIT=0"
