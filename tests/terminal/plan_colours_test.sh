#!/usr/bin/env bash
# Every object of every scheme shows on the plan in real terminals under Xvfb (xterm black on
# white, xterm -rv white on black, rxvt-unicode's own colours), measured in screenshots at
# 128 x 25: a map holds each catalogue object once, in a cell of its own. Each object's glyph
# reaches 3:1 against the plan's ground, and stands on that ground (no cell of its own
# colour), so that none looks like the current entry, the one cell that differs from the
# ground by 3:1, its glyph reading on it; its marks on the frame stand out from the frame
# beside them by 3:1 too, on every theme. GRIDWARD_KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool import convert
x_start
TERM_COLS=128

work="$X_TMPDIR/work"
mkdir -p "$work"
picture="$X_TMPDIR/plan.png"

# The 31 object codes of the catalogue, in its order; object n stands at X = 8 + 32 * (n - 1
# mod 8), Y = 20 + 60 * ((n - 1) div 8): columns 84 to 122, rows 22, 17, 11 and 6.
codes=(3 5 55 63 17 61 11 57 21 23 25 27 43 45 47 49 35 37 39 41 29 65 31 33 9 13 53 59 15 1 67)
bytes=""
cells=()
for i in "${!codes[@]}"; do
    x=$((8 + 32 * (i % 8))) y=$((20 + 60 * (i / 8)))
    bytes+=$(printf '\\x%02x\\x%02x\\x%02x' "${codes[$i]}" "$x" "$y")
    cells+=("$((1 + 22 - y * 22 / 256)):$((83 + x * 44 / 256))")
done
printf "$bytes" >"$work/ALL.DAT"
truncate -s 256 "$work/ALL.DAT"
ground_cell="2:126" # X 255, Y 250: no object there

cell_colours() { # ROW:COL
    field_colours "$picture" "${1%:*}" "${1#*:}" "${1#*:}"
}

# at_least WHAT RATIO MINIMUM
at_least() {
    awk -v c="$2" -v m="$3" 'BEGIN { exit !(c >= m) }' || fail "$theme, $scheme: $1 is only $2:1"
}

checked=0
report=""
previous="" # object 2's colour in the scheme before: red, green, grey in the three
check_scheme() {
    local ground bg fg current_bg current_fg i tries=100 second marks=""
    # The plan is drawn once the current entry stands out, in this scheme once object 2 (a
    # blockhouse) has changed its colour; the whole plan comes in one frame.
    while :; do
        shot "$picture"
        read -r ground _ < <(cell_colours "$ground_cell")
        read -r current_bg current_fg < <(cell_colours "${cells[0]}")
        read -r _ second < <(cell_colours "${cells[1]}")
        [ "$current_bg" != "$ground" ] && [ "$current_fg" != "-" ] && [ "$second" != "-" ] &&
            [ "$second" != "$previous" ] && break
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$theme, $scheme: the plan did not appear"
        sleep 0.05
    done
    previous=$second
    cp "$picture" "$X_TMPDIR/$theme_name-$scheme.png"
    read -r ground _ < <(cell_colours "$ground_cell")
    read -r current_bg current_fg < <(cell_colours "${cells[0]}")
    at_least "the current entry ($current_bg) on the ground ($ground)" \
        "$(contrast "$current_bg" "$ground")" 3
    at_least "the current entry's glyph ($current_fg on $current_bg)" \
        "$(contrast "$current_fg" "$current_bg")" 3
    # Its marks on the frame, its column on the bottom side (row 24) and its row on the left
    # side (column 82), against the frame cells beside them, and their digits on them.
    local row=${cells[0]%:*} col=${cells[0]#*:} mark_bg mark_fg beside
    for mark in "24:$col:24:$((col + 1))" "$row:82:$((row + 1)):82"; do
        IFS=: read -r mr mc br bc <<<"$mark"
        read -r mark_bg mark_fg < <(field_colours "$picture" "$mr" "$mc" "$mc")
        read -r beside _ < <(field_colours "$picture" "$br" "$bc" "$bc")
        at_least "the frame mark at $mr,$mc ($mark_bg) beside the frame ($beside)" \
            "$(contrast "$mark_bg" "$beside")" 3
        [ "$mark_fg" = "-" ] || at_least "the frame mark's sign at $mr,$mc ($mark_fg on $mark_bg)" \
            "$(contrast "$mark_fg" "$mark_bg")" 3
        marks+=" $(contrast "$mark_bg" "$beside")"
    done
    local lowest=99
    for i in $(seq 1 $((${#cells[@]} - 1))); do
        read -r bg fg < <(cell_colours "${cells[$i]}")
        [ "$bg" = "$ground" ] ||
            fail "$theme, $scheme: object $((i + 1)) (code ${codes[$i]}) has a cell of its own ($bg), as the current entry has"
        [ "$fg" != "-" ] || fail "$theme, $scheme: object $((i + 1)) (code ${codes[$i]}) is not drawn"
        local ratio
        ratio=$(contrast "$fg" "$ground")
        at_least "object $((i + 1)) (code ${codes[$i]}, $fg) on the ground ($ground)" "$ratio" 3
        lowest=$(awk -v a="$lowest" -v b="$ratio" 'BEGIN { print (b < a ? b : a) }')
        checked=$((checked + 1))
    done
    report+="  $theme, $scheme: ground $ground, lowest object $lowest:1, current entry $(contrast "$current_bg" "$ground"):1, frame marks${marks}"$'\n'
}

# The three schemes (D) in one terminal of each theme.
check_theme() {
    # shellcheck disable=SC2086 # no option is no argument
    term_start "gw-plan-$1" "$kind" $option -- sh -c "cd '$work' && $EDITOR_TERM && exec '$GRIDWARD_BIN' ALL.DAT"
    previous=""
    for scheme in CGA EGA HGA; do
        check_scheme
        [ "$scheme" = HGA ] || x_keys d
    done
    x_keys Escape
    term_wait_gone
}
on_each_theme check_theme
printf '%s' "$report"
echo "PASS ($checked objects on $themes_run themes)"
