#!/usr/bin/env bash
# Every bar stands out on light and dark themes, marked rows too: the editor's screens in real terminals
# under Xvfb (xterm black on white, xterm -rv white on black, rxvt-unicode's own colours,
# black on white), each field measured in a screenshot. A field's colour must differ from
# the screen's by a contrast of at least 1.5 (light grey on white is 1.3), and its text
# must read on it (4.5, the usual mark for text). GRIDWARD_KEEP_SHOTS=DIR keeps the
# screenshots there, to look at.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool import convert
x_start

work="$X_TMPDIR/work"
mkdir -p "$work"
make_map "$work/MAP01.DAT"

checked=0
picture="$X_TMPDIR/screen.png"

# The colour of the screen's own background: row 25, which is never drawn on.
screen_background() {
    field_colours "$1" 25 1 80 | cut -d' ' -f1
}

# wait_screen NAME FIELDS PLAIN: polls screenshots until every row of FIELDS ("ROW:COL1-COL2
# ...") is a field (its colour is not the screen's) and every row of PLAIN is not, then
# checks the fields as the header says.
wait_screen() {
    local name=$1 fields=$2 plain=$3 tries=100 ready field row cols bg fg screen
    while :; do
        shot "$picture"
        screen=$(screen_background "$picture")
        ready=1
        for field in $fields; do
            row=${field%%:*} cols=${field#*:}
            read -r bg fg < <(field_colours "$picture" "$row" "${cols%-*}" "${cols#*-}")
            [ "$bg" != "$screen" ] || ready=0
        done
        for row in $plain; do
            read -r bg fg < <(field_colours "$picture" "$row" 1 79)
            [ "$bg" = "$screen" ] || ready=0
        done
        [ "$ready" = 1 ] && break
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$theme: the $name screen did not appear"
        sleep 0.05
    done
    cp "$picture" "$X_TMPDIR/$theme_name-$name.png"
    for field in $fields; do
        row=${field%%:*} cols=${field#*:}
        read -r bg fg < <(field_colours "$picture" "$row" "${cols%-*}" "${cols#*-}")
        local apart reads
        apart=$(contrast "$bg" "$screen")
        awk -v c="$apart" 'BEGIN { exit !(c >= 1.5) }' ||
            fail "$theme, $name screen: row $row ($bg) on the screen ($screen) is only $apart:1"
        if [ "$fg" != "-" ]; then
            reads=$(contrast "$fg" "$bg")
            awk -v c="$reads" 'BEGIN { exit !(c >= 4.5) }' ||
                fail "$theme, $name screen: the text of row $row ($fg on $bg) is only $reads:1"
        fi
        checked=$((checked + 1))
    done
}

# The editor's screens, one after the other, in one terminal.
check_screens() {
    # The name prompt under the title bar (black on cyan).
    wait_screen prompt "1:1-79" "2 23"
    # A name the system refuses: the error line (bright white on red).
    x_type 'A*B'
    x_keys Return
    wait_screen error "1:1-79 23:1-79" "2"
    x_keys space
    x_type 'MAP01.DAT'
    x_keys Return
    # The list: header (black on green), cursor bar (the normal colours swapped), status line.
    wait_screen list "1:1-79 2:1-79 23:1-79" "3 4"
    # The object list: title bar, two headers (black on green).
    x_keys o
    wait_screen objects "1:1-79 3:1-39 21:1-79" "2 4"
    x_keys space
    wait_screen list-again "1:1-79 2:1-79 23:1-79" "3 4"
    # Help: the title bar and the text, black on green.
    x_keys h
    wait_screen help "1:1-79 3:1-79 12:1-79" "2"
    x_keys space
    wait_screen list-after-help "1:1-79 2:1-79 23:1-79" "3 4"
    # The bar moved: the old row plain again, the new one a field.
    x_keys Down
    wait_screen bar-moved "1:1-79 3:1-79 23:1-79" "2 4"
    # Entries 1 and 2 marked (yellow on blue), the bar on entry 3; N unmarks them again.
    x_keys Up m m
    wait_screen marked "1:1-79 2:1-70 3:1-70 4:1-70" "5 23"
    x_keys n Up
    wait_screen unmarked "1:1-79 3:1-79 23:1-79" "2 4"
    # Esc leaves the file; the empty name that ends the run waits for the prompt, so that
    # the two keys do not arrive as one Alt key.
    x_keys Escape
    wait_screen prompt-again "1:1-79" "2 23"
    x_keys Return
    term_wait_gone
}

# The screens in one terminal of each theme.
check_theme() {
    # shellcheck disable=SC2086 # no option is no argument
    term_start "gw-light-$1" "$kind" $option -- sh -c "cd '$work' && $EDITOR_TERM && exec '$GRIDWARD_BIN'"
    check_screens
}
on_each_theme check_theme
echo "PASS ($checked fields on $themes_run themes)"
