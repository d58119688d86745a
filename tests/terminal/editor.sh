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
#   start_editor_window [WORD...]   the same in a second window "victim", started as its
#                            command (so closing the window hangs up the editor's terminal)
#   wait_editor_pid          waits for the pid file of a start; sets editor_pid
#   cpu_ticks PID            CPU clock ticks (user + system) a process has used so far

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

# Writes the launcher of a start: the pid, then the words, then the editor.
write_launcher() {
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
}

wait_editor_pid() {
    local tries=100
    while [ ! -s "$pidfile" ] && [ "$tries" -gt 0 ]; do
        sleep 0.05
        tries=$((tries - 1))
    done
    [ -s "$pidfile" ] || fail "the editor did not start"
    editor_pid=$(cat "$pidfile")
}

start_editor() {
    write_launcher "$@"
    tmux_run "clear; bash -c \"bash '$launcher'; echo EXIT=\\\$?\" 2>/dev/null"
    # The pid file comes after the clear, so the title waited for is the new editor's.
    wait_editor_pid
    wait_for "Type H for Help."
}

start_editor_window() {
    write_launcher "$@"
    tmx new-window -d -n victim "bash '$launcher'"
    wait_editor_pid
    sleep 0.3 # its first screen
}

cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}
