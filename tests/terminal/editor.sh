# The built editor in the tmux pane, on a map of its own. Source after tmux.sh.
#
#   make_map                 $map (MAP01.DAT in the test's directory): 30 records, then
#                            zeros to 256 bytes
#   map_sum                  the map's checksum
#   start_editor [WORD...]   the editor on map01.dat from a non-interactive shell (which,
#                            unlike an interactive one, does not put the terminal modes back
#                            after a program ends); the words (VAR=value, or shell commands
#                            ending in ";" such as "ulimit -f 0;") come first. Sets
#                            editor_pid; "EXIT=status" follows when it ends.

GRIDWARD_BIN=${GRIDWARD_BIN:?GRIDWARD_BIN must name the built editor}
map=$TEST_TMPDIR/MAP01.DAT
pidfile=$TEST_TMPDIR/gridward.pid
launcher=$TEST_TMPDIR/launch-editor

make_map() {
    : >"$map"
    for i in $(seq 30); do
        printf "\\x03\\x$(printf %02x "$i")\\x$(printf %02x $((2 * i)))" >>"$map"
    done
    truncate -s 256 "$map"
}

map_sum() {
    sha256sum "$map" | cut -d' ' -f1
}

start_editor() {
    local words=() settings=() word
    for word in "$@"; do
        case $word in
        *=*) settings+=("$word") ;;
        *) words+=("$word") ;;
        esac
    done
    rm -f "$pidfile"
    {
        echo "cd '$TEST_TMPDIR' || exit 1"
        echo "echo \$\$ > '$pidfile'"
        echo "${words[*]}"
        echo "exec env ${settings[*]} '$GRIDWARD_BIN' map01.dat"
    } >"$launcher"
    tmux_run "clear; bash -c \"bash '$launcher'; echo EXIT=\\\$?\" 2>/dev/null"
    # The pid file comes after the clear, so the title waited for is the new editor's.
    local tries=100
    while [ ! -s "$pidfile" ] && [ "$tries" -gt 0 ]; do
        sleep 0.05
        tries=$((tries - 1))
    done
    [ -s "$pidfile" ] || fail "the editor did not start"
    wait_for "Type H for Help."
    editor_pid=$(cat "$pidfile")
}
