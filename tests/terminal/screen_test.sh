#!/usr/bin/env bash
# The probe's coloured text stands where the model put it, at 80 x 25 and at 80 x 24, with
# 16 colours, with 8 (bright as bold) and without colour; after the end the normal screen
# shows what the model last showed, with the shell prompt where the model's cursor was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

expect_probe_text() {
    expect_row 1 " $ProbeTitle"
    expect_row 3 "NORMAL 7 ON 0"
    expect_row 4 "    ERROR 15 ON 4"
    expect_row 5 "    BLINK 16 ON 2"
    expect_row 6 "    BAR 0 ON 7"
    expect_row 9 "    UTF8 éü€"
    expect_row 15 "ENTRY 1"
    expect_row 24 "LAST ROW 24$(printf '%68s' '')Z"
}

# Colours of a 16-colour terminal: PC order mapped to ANSI, bright as colours 8-15.
expect_sixteen_colours() {
    expect_style 1 2 "fg=0 bg=6"      # 0 on 3: black on cyan
    expect_style 1 79 "fg=0 bg=6"     # the bar is 79 wide
    expect_style 3 1 "fg=d bg=d"      # 7 on 0: the terminal's own colours
    expect_style 4 5 "fg=15 bg=1"     # 15 on 4: bright white on red
    expect_style 5 5 "fg=0 bg=2 blink" # 16 on 2
    expect_style 6 5 "fg=d bg=d reverse" # 0 on 7: the default colours swapped
    expect_style 7 5 "fg=11 bg=4"     # 14 on 1: yellow on blue
    expect_style 8 5 "fg=0 bg=2"      # 0 on 2
    expect_style 15 1 "fg=d bg=d reverse" # the cursor bar
}

for rows in 25 24; do
    tmux_start 80 "$rows"
    start_probe
    expect_probe_text
    expect_sixteen_colours
    if [ "$rows" = 25 ]; then
        expect_row 25 ""
    fi

    # After the end: the last screen on the normal screen; the shell goes on at row 22.
    tmux_keys C-x
    wait_for "EXIT=0"
    expect_row 1 " $ProbeTitle"
    expect_row 4 "    ERROR 15 ON 4"
    expect_row 12 "KEY 24"
    expect_style 1 2 "fg=0 bg=6"
    expect_style 4 5 "fg=15 bg=1"
    expect_style 3 1 "fg=d bg=d"
    expect_row 22 "EXIT=0"
    tmux_stop
done

# Eight colours: bright foregrounds become bold.
TMUX_TERM=screen tmux_start 80 24
start_probe
expect_probe_text
expect_style 4 5 "fg=7 bg=1 bold"
expect_style 7 5 "fg=3 bg=4 bold"
expect_style 1 2 "fg=0 bg=6"
tmux_keys C-x
wait_for "EXIT=0"
tmux_stop

# A locale without UTF-8: characters it cannot show become question marks, one cell each.
tmux_start 80 24
start_probe LC_ALL=C
expect_row 9 "    UTF8 ???"
expect_row 24 "LAST ROW 24$(printf '%68s' '')Z"
tmux_keys C-x
wait_for "EXIT=0"
tmux_stop

# No colour wanted: the bars are reverse video, the error line reverse bold.
tmux_start 80 24
start_probe NO_COLOR=1
expect_probe_text
expect_style 1 2 "fg=d bg=d reverse"
expect_style 3 1 "fg=d bg=d"
expect_style 4 5 "fg=d bg=d bold reverse"
expect_style 5 5 "fg=d bg=d blink reverse"
expect_style 6 5 "fg=d bg=d reverse"
tmux_keys C-x
wait_for "EXIT=0"
echo "PASS"
