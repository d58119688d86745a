# A private tmux server for terminal tests. Source it, then:
#
#   tmux_start COLS ROWS        a new server and session "main" with a plain shell (prompt
#                               "$ ") in its pane; tmux_stop ends it
#   tmux_run COMMAND...         types a command line into the pane's shell and presses Enter
#   tmux_keys KEY...            send-keys with tmux key names (Home, NPage, M-c, Escape, ...)
#   tmux_literal TEXT           the text as typed
#   tmux_hex XX...              raw bytes in hexadecimal (escape sequences as a terminal sends)
#   wait_for TEXT [SECONDS]     polls the pane until it shows TEXT; on timeout prints the pane
#   wait_for_row ROW TEXT [S]   the same for one screen row (1-based), matched as a substring
#   wait_gone TEXT [SECONDS]    polls until the pane no longer shows TEXT
#   screen_text / screen_row N  the pane as text, or one row of it
#   screen_colours / colour_row N   the same with colour escapes (capture-pane -e -N)
#   cell_style ROW COL / expect_style ROW COL STYLE   the look of one cell
#   wait_until_style ROW COL STYLE   polls until one cell looks so
#   wait_for_screen NAME [S]    polls until the pane is the golden screen NAME
#   tmux_resize COLS ROWS
#   expect_usable_terminal MARKER   the pane's terminal back in its normal modes, its shell working
#   fail MESSAGE                prints the message and the pane, exits 1
#   skip MESSAGE                exits 77 (the test counts as skipped)
#   require_strace              sets strace_bin, or skips where strace cannot trace
#   terminal_trace FILE         a trace taken with -y, less what went to /dev/null, the
#                               descriptors' paths taken out again
#
# Each server has its own socket name (GRIDWARD_TMUX_PREFIX, default gridward-test, then the
# test's pid), no configuration file and escape-time 0; all are killed when the test exits.

TMUX_PROGRAM=${TMUX_PROGRAM:-$(command -v tmux || true)}
if [ -z "$TMUX_PROGRAM" ] || ! [ -x "$TMUX_PROGRAM" ]; then
    echo "SKIP: tmux is not installed"
    exit 77
fi
CAPTURE_BIN=${CAPTURE_BIN:?CAPTURE_BIN must name the built gridward_capture}
unset TMUX TMUX_PANE
# Terminal and programs in a UTF-8 locale, whatever the caller's is.
if locale -a 2>/dev/null | grep -qixE 'c\.utf-?8'; then
    export LC_ALL=C.UTF-8 LANG=C.UTF-8
fi

TMUX_SOCKET=""
TMUX_SOCKETS=()
TEST_TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/gridward-terminal.XXXXXX")

tmx() {
    "$TMUX_PROGRAM" -L "$TMUX_SOCKET" -f /dev/null "$@"
}

# Ends the current server (a test may start several, each on a socket of its own).
tmux_stop() {
    [ -n "$TMUX_SOCKET" ] && tmx kill-server >/dev/null 2>&1 || true
}

tmux_cleanup() {
    local status=$?
    local socket
    for socket in "${TMUX_SOCKETS[@]}"; do
        "$TMUX_PROGRAM" -L "$socket" -f /dev/null kill-server >/dev/null 2>&1 || true
    done
    # A pipe-pane or hook command of a server just killed may still write here for a moment.
    local tries=20
    while ! rm -rf "$TEST_TMPDIR" 2>/dev/null && [ "$tries" -gt 0 ]; do
        sleep 0.05
        tries=$((tries - 1))
    done
    exit "$status"
}
trap tmux_cleanup EXIT
# A command that fails under set -e says which it was before the test ends.
set -o errtrace
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)"' ERR

skip() {
    echo "SKIP: $*"
    exit 77
}

# Sets strace_bin for a test that watches the editor's reads and writes, or skips the test
# where strace is missing or cannot trace.
require_strace() {
    strace_bin=$(command -v strace || true)
    [ -n "$strace_bin" ] || skip "strace is not installed"
    "$strace_bin" -o /dev/null true 2>/dev/null || skip "strace cannot trace processes here"
}

# The writes that reach the terminal, with the reads: a sanitizer's run writes to
# descriptors of its own.
terminal_trace() {
    sed -E '/^write\([0-9]+</{/^write\([0-9]+<\/dev\/(pts\/|tty)/!d}; s/^(read|write)\(([0-9]+)<[^>]*>/\1(\2/' "$1"
}

# The terminal type in the pane: one with colours that this machine describes.
tmux_term() {
    local t
    for t in tmux-256color screen-256color screen; do
        if infocmp "$t" >/dev/null 2>&1; then
            echo "$t"
            return
        fi
    done
    echo screen
}

tmux_start() {
    local cols=${1:-80} rows=${2:-25}
    local term
    term=${TMUX_TERM:-$(tmux_term)}
    TMUX_SOCKET="${GRIDWARD_TMUX_PREFIX:-gridward-test}-$$-${RANDOM}-${#TMUX_SOCKETS[@]}"
    TMUX_SOCKETS+=("$TMUX_SOCKET")
    tmx new-session -d -s main -x "$cols" -y "$rows" \
        "env PS1='\$ ' HOME='$TEST_TMPDIR' bash --norc --noprofile -i" \; \
        set-option -g escape-time 0 \; \
        set-option -g status off \; \
        set-option -g default-terminal "$term" \; \
        set-option -g history-limit 0 \; \
        set-window-option -g aggressive-resize off ||
        fail "cannot start tmux ($("$TMUX_PROGRAM" -V 2>&1))"
    # The first pane started before default-terminal was set: start a fresh one.
    tmx respawn-pane -k -t main "env PS1='\$ ' HOME='$TEST_TMPDIR' bash --norc --noprofile -i"
    wait_for '$' 5
}

tmux_run() {
    tmx send-keys -t main -l "$*"
    tmx send-keys -t main Enter
}

tmux_keys() {
    tmx send-keys -t main "$@"
}

tmux_literal() {
    tmx send-keys -t main -l "$1"
}

tmux_hex() {
    tmx send-keys -t main -H "$@"
}

tmux_resize() {
    tmx resize-window -t main -x "$1" -y "$2"
}

screen_text() {
    tmx capture-pane -p -t main
}

screen_row() {
    screen_text | sed -n "${1}p"
}

screen_colours() {
    tmx capture-pane -p -e -N -t main
}

colour_row() {
    screen_colours | sed -n "${1}p"
}

pane_pid() {
    tmx display-message -p -t main '#{pane_pid}'
}

show_pane() {
    echo "---- pane ----"
    screen_text 2>/dev/null | cat -A | sed 's/\$$//'
    echo "--------------"
}

fail() {
    echo "FAIL: $*"
    show_pane
    exit 1
}

# Polls every 50 ms; gives up after SECONDS (default 5).
wait_for() {
    local text=$1 seconds=${2:-5}
    local tries=$((seconds * 20))
    while [ "$tries" -gt 0 ]; do
        if screen_text | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "timed out waiting for: $text"
}

wait_for_row() {
    local row=$1 text=$2 seconds=${3:-5}
    local tries=$((seconds * 20))
    while [ "$tries" -gt 0 ]; do
        if screen_row "$row" | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "timed out waiting for row $row to show: $text"
}

wait_gone() {
    local text=$1 seconds=${2:-5}
    local tries=$((seconds * 20))
    while [ "$tries" -gt 0 ]; do
        if ! screen_text | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "timed out waiting for this to go: $text"
}

# True when a process has ended (an unreaped zombie counts as ended).
process_gone() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]
}

# Waits until a process has ended; false if it still runs after TENTHS tenths of a second.
wait_process_gone() {
    local pid=$1 tenths=${2:-10}
    while [ "$tenths" -gt 0 ]; do
        if process_gone "$pid"; then
            return 0
        fi
        sleep 0.1
        tenths=$((tenths - 1))
    done
    process_gone "$pid"
}

# The look of one cell (1-based row and column) from capture-pane -e, as
# "fg=F bg=B" plus " bold", " blink", " reverse" when set. F and B are ANSI colour numbers
# (0-7, 8-15 bright) or "d" for the terminal's default.
cell_style() {
    screen_colours | "$CAPTURE_BIN" cell "$1" "$2"
}

# Polls until the pane shows the golden screen tests/fixtures/screens/NAME.screen, text,
# colours and cursor, at the pane's size; on timeout prints how the pane differs from it.
wait_for_screen() {
    local name=$1 seconds=${2:-5}
    local tries=$((seconds * 20)) row col shown rows cols
    while [ "$tries" -gt 0 ]; do
        read -r row col shown rows cols < <(tmx display-message -p -t main \
            '#{e|+:#{cursor_y},1} #{e|+:#{cursor_x},1} #{cursor_flag} #{pane_height} #{pane_width}')
        if screen_colours | "$CAPTURE_BIN" match "$name" "$row" "$col" "$shown" "$rows" "$cols" \
            >"$TEST_TMPDIR/screen-diff"; then
            return 0
        fi
        sleep 0.05
        tries=$((tries - 1))
    done
    cat "$TEST_TMPDIR/screen-diff"
    fail "the pane never showed the golden screen $name"
}

# Polls until the cell at ROW, COL looks as given, as the screen follows the keys.
wait_until_style() {
    local tries=100
    while [ "$tries" -gt 0 ]; do
        [ "$(cell_style "$1" "$2")" = "$3" ] && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "cell $1,$2 never looked \"$3\" (it looks \"$(cell_style "$1" "$2")\")"
}

# Fails unless the cell at ROW, COL looks as given (see cell_style).
expect_style() {
    local row=$1 col=$2 want=$3 got
    got=$(cell_style "$row" "$col")
    [ "$got" = "$want" ] || fail "cell $row,$col looks \"$got\", expected \"$want\""
}

# Fails unless screen row ROW reads TEXT exactly (trailing blanks are not captured).
expect_row() {
    local row=$1 want=$2 got
    got=$(screen_row "$row")
    [ "$got" = "$want" ] || fail "row $row reads \"$got\", expected \"$want\""
}

# Fails unless the pane's terminal is back in its normal modes (isig, icanon, icrnl, opost,
# echo) and its shell echoes and runs a typed line; MARKER names the moment in a failure.
expect_usable_terminal() {
    local marker=$1 mode modes
    # The output ends in a mark that the typed command line does not hold (it has the sum),
    # and that no earlier call left on the screen.
    local base=$((1000 + RANDOM))
    local mark="END-$((base + 2))"
    tmux_run "clear; echo \"MODES \$(stty -a | tr ' ' '\\n' | grep -xE -- '-?(echo|icanon|isig|icrnl|opost)' | tr '\\n' ' ') END-\$(($base + 2))\""
    wait_for "$mark"
    modes=$(screen_text | grep -F "$mark" | head -1)
    for mode in isig icanon icrnl opost echo; do
        case " $modes " in
        *" $mode "*) ;;
        *) fail "after $marker terminal mode $mode is not back: $modes" ;;
        esac
    done
    tmux_run "echo $marker-\$((40 + 2))"
    wait_for "\$ echo $marker-\$((40 + 2))"
    wait_for "$marker-42"
}
