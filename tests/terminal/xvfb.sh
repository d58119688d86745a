# Real terminal emulators (xterm, rxvt-unicode) on a private X server (Xvfb), driven by
# xdotool and looked at through screenshots. Source it, then:
#
#   x_require PROGRAM...        skips (exit 77) unless each program is installed
#   x_start                     a new Xvfb on a free display; DISPLAY is set; x_stop ends it
#   term_start NAME KIND [ARG...] -- COMMAND...
#                               starts a terminal (KIND xterm, urxvt or pterm, PuTTY's; ARGs
#                               its own options)
#                               of 80 x 25 cells, without borders or scroll bar, running
#                               COMMAND; TERM_WINDOW is its window, focused for the keys
#   term_wait_gone [SECONDS]    waits until the terminal's program (and so the terminal) ends
#   x_keys KEY...               xdotool key names (alt+c, KP_Home, Num_Lock, ...) typed into
#                               the focused window, each waited for by the X server
#   x_type TEXT                 the text as typed
#   wait_file_bytes FILE COUNT HEX [SECONDS]
#                               polls until the first COUNT bytes of FILE read HEX
#                               ("03 0a 14 ..."); on timeout prints what they are and fails
#   shot FILE                   a PNG screenshot of the terminal's window
#   on_each_theme FUNCTION      runs FUNCTION N for each installed theme of the light-theme
#                               tests (xterm black on white, xterm -rv, rxvt-unicode's own
#                               colours; N counts from 0), with kind, option, theme and
#                               theme_name set; skips the test when none is installed; sets
#                               themes_run, and keeps the screenshots in GRIDWARD_KEEP_SHOTS
#   field_colours FILE ROW COL1 COL2
#                               the colours of a field of cells in a screenshot: "BG FG",
#                               the most common colour and the next one (the text), as
#                               R,G,B; FG is "-" when the cells hold one colour only
#   wait_field ROW [SECONDS]    polls screenshots until cells 1-79 of ROW are a field: their
#                               colour is not the one of row 25, which is never drawn on
#   make_map FILE               a map of three records: 03 0A 14, 11 1E 28, 15 32 3C
#   EDITOR_TERM                 a shell command for the terminal's command line: keeps the
#                               TERM the terminal set, or takes xterm where this machine has
#                               no description of it
#   contrast RGB RGB            the contrast ratio of two colours (relative luminance), as
#                               a decimal number
#
# Where the display range GRIDWARD_X_DISPLAYS ("91-95") is set, the server takes the first
# free display in it; otherwise Xvfb picks a free one itself (-displayfd), so tests can run
# in parallel.

GRIDWARD_BIN=${GRIDWARD_BIN:?GRIDWARD_BIN must name the built editor}
EDITOR_TERM="{ infocmp >/dev/null 2>&1 || export TERM=xterm; }"
X_PID=""
X_TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/gridward-x.XXXXXX")
TERM_PID=""
TERM_WINDOW=""
TERM_COLS=80
TERM_ROWS=25

x_cleanup() {
    local status=$?
    [ -n "$TERM_PID" ] && kill "$TERM_PID" 2>/dev/null || true
    x_stop
    rm -rf "$X_TMPDIR"
    exit "$status"
}
trap x_cleanup EXIT
set -o errtrace
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)"' ERR

skip() {
    echo "SKIP: $*"
    exit 77
}

fail() {
    echo "FAIL: $*"
    if [ -n "$TERM_WINDOW" ] && shot "$X_TMPDIR/failure.png" 2>/dev/null; then
        echo "(a screenshot was taken: $X_TMPDIR/failure.png, removed when the test ends)"
    fi
    exit 1
}

x_require() {
    local program
    for program in "$@"; do
        command -v "$program" >/dev/null 2>&1 ||
            skip "$program is not installed (Debian: xvfb xterm rxvt-unicode pterm xdotool imagemagick)"
    done
}

# Programs and terminals in a UTF-8 locale, whatever the caller's is.
if locale -a 2>/dev/null | grep -qixE 'c\.utf-?8'; then
    export LC_ALL=C.UTF-8 LANG=C.UTF-8
fi

# Starts Xvfb with the given display argument (empty: one it picks) and waits until it says
# which display it has; false when it ended instead (the display was taken).
_x_try() {
    local ready="$X_TMPDIR/display" tries=100
    rm -f "$ready"
    # shellcheck disable=SC2086 # an empty display argument is no argument
    Xvfb $1 -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$ready" \
        >"$X_TMPDIR/xvfb.log" 2>&1 &
    X_PID=$!
    while [ "$tries" -gt 0 ]; do
        if grep -q '^[0-9]' "$ready" 2>/dev/null; then
            export DISPLAY=":$(head -1 "$ready")"
            return 0
        fi
        if ! kill -0 "$X_PID" 2>/dev/null; then
            X_PID=""
            return 1
        fi
        sleep 0.05
        tries=$((tries - 1))
    done
    kill "$X_PID" 2>/dev/null || true
    X_PID=""
    return 1
}

x_start() {
    x_require Xvfb xdotool
    unset XAUTHORITY
    local range=${GRIDWARD_X_DISPLAYS:-} n
    if [ -n "$range" ]; then
        for n in $(seq "${range%-*}" "${range#*-}"); do
            _x_try ":$n" && return 0
        done
        fail "no free display in $range ($(cat "$X_TMPDIR/xvfb.log"))"
    fi
    _x_try "" || fail "Xvfb did not start: $(cat "$X_TMPDIR/xvfb.log")"
}

x_stop() {
    if [ -n "$X_PID" ]; then
        kill "$X_PID" 2>/dev/null || true
        wait "$X_PID" 2>/dev/null || true
        X_PID=""
    fi
}

term_start() {
    local name=$1 kind=$2
    shift 2
    local -a options=()
    while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
        options+=("$1")
        shift
    done
    shift
    local -a base
    case $kind in
    xterm) base=(xterm -fn fixed -b 0 -geometry "${TERM_COLS}x$TERM_ROWS" -name "$name") ;;
    urxvt) base=(urxvt -fn fixed -b 0 +sb -geometry "${TERM_COLS}x$TERM_ROWS" -name "$name") ;;
    # Its windows keep the class pterm whatever the name: found by their process instead (the
    # title is the editor's once it runs).
    pterm) base=(pterm -fn server:fixed -xrm 'pterm.WindowBorder: 0' +sb
        -geometry "${TERM_COLS}x$TERM_ROWS" -T "$name") ;;
    *) fail "unknown terminal kind $kind" ;;
    esac
    "${base[@]}" "${options[@]}" -e "$@" >"$X_TMPDIR/$name.log" 2>&1 &
    TERM_PID=$!
    local -a find=(--classname "^$name\$")
    [ "$kind" = pterm ] && find=(--pid "$TERM_PID")
    # Visible: a window can be given the focus only once it is mapped. Polled, since a search
    # fails outright when a window it looks at goes meanwhile (the last terminal's, closing).
    local tries=100
    TERM_WINDOW=""
    while [ -z "$TERM_WINDOW" ] && [ "$tries" -gt 0 ]; do
        TERM_WINDOW=$(xdotool search --onlyvisible "${find[@]}" 2>/dev/null | head -1) || true
        [ -n "$TERM_WINDOW" ] || sleep 0.1
        tries=$((tries - 1))
    done
    [ -n "$TERM_WINDOW" ] || fail "$kind did not open a window: $(cat "$X_TMPDIR/$name.log")"
    tries=20
    until xdotool windowfocus --sync "$TERM_WINDOW" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$kind's window does not take the focus"
        sleep 0.1
    done
}

term_wait_gone() {
    local tenths=$((${1:-5} * 10))
    while [ "$tenths" -gt 0 ]; do
        if ! kill -0 "$TERM_PID" 2>/dev/null; then
            wait "$TERM_PID" 2>/dev/null || true
            TERM_PID="" TERM_WINDOW=""
            return 0
        fi
        sleep 0.1
        tenths=$((tenths - 1))
    done
    fail "the terminal's program did not end"
}

x_keys() {
    xdotool key --delay 20 "$@"
}

x_type() {
    xdotool type --delay 20 "$1"
}

file_bytes() {
    od -An -v -tx1 -N "$2" "$1" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

wait_file_bytes() {
    local file=$1 count=$2 want=$3 tenths=$((${4:-5} * 10))
    while [ "$tenths" -gt 0 ]; do
        [ "$(file_bytes "$file" "$count")" = "$want" ] && return 0
        sleep 0.1
        tenths=$((tenths - 1))
    done
    fail "$file starts with \"$(file_bytes "$file" "$count")\", expected \"$want\""
}

shot() {
    import -window "$TERM_WINDOW" "$1"
}

on_each_theme() {
    local entry
    themes_run=0
    for entry in "xterm:xterm light, black on white:" "xterm:xterm dark (-rv), white on black:-rv" \
        "urxvt:rxvt-unicode, its own colours:"; do
        IFS=: read -r kind theme option <<<"$entry"
        command -v "$kind" >/dev/null 2>&1 || {
            echo "($theme skipped: $kind is not installed)"
            continue
        }
        theme_name="$kind${option:+$option}"
        "$1" "$themes_run"
        themes_run=$((themes_run + 1))
    done
    [ "$themes_run" -gt 0 ] || skip "neither xterm nor rxvt-unicode is installed"
    if [ -n "${GRIDWARD_KEEP_SHOTS:-}" ]; then
        cp "$X_TMPDIR"/*.png "$GRIDWARD_KEEP_SHOTS"/
    fi
}

# The size of one cell in pixels, from the window's size: "WIDTH HEIGHT".
cell_size() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$TERM_WINDOW" | awk '/Geometry:/ { print $2 }')
    echo "$((${geometry%x*} / TERM_COLS)) $((${geometry#*x} / TERM_ROWS))"
}

field_colours() {
    local file=$1 row=$2 first=$3 last=$4 w h
    read -r w h < <(cell_size)
    convert "$file" -crop "$(((last - first + 1) * w))x$h+$(((first - 1) * w))+$(((row - 1) * h))" \
        +repage -format %c histogram:info:- |
        sed -nE 's/^ *([0-9]+): *\( *([0-9.]+), *([0-9.]+), *([0-9.]+).*/\1 \2,\3,\4/p' |
        sort -rn | awk 'NR == 1 { bg = $2 } NR == 2 { fg = $2 } END { print bg, (fg == "" ? "-" : fg) }'
}

contrast() {
    awk -v a="$1" -v b="$2" '
        function channel(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function luminance(rgb,   p) {
            split(rgb, p, ",")
            return 0.2126 * channel(p[1]) + 0.7152 * channel(p[2]) + 0.0722 * channel(p[3])
        }
        BEGIN {
            la = luminance(a); lb = luminance(b)
            if (la < lb) { t = la; la = lb; lb = t }
            printf "%.2f\n", (la + 0.05) / (lb + 0.05)
        }'
}

wait_field() {
    local row=$1 tries=$((${2:-5} * 10)) picture="$X_TMPDIR/wait.png" field screen
    while [ "$tries" -gt 0 ]; do
        shot "$picture"
        field=$(field_colours "$picture" "$row" 1 79 | cut -d' ' -f1)
        screen=$(field_colours "$picture" 25 1 80 | cut -d' ' -f1)
        [ "$field" != "$screen" ] && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "row $row never became a field"
}

make_map() {
    printf '\x03\x0a\x14\x11\x1e\x28\x15\x32\x3c' >"$1"
    truncate -s 256 "$1"
}
