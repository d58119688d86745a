#!/usr/bin/env bash
# The terminal's title (tmux's pane title) through a run of two files: the file, its place,
# an edit, a save, a read-only file; the caller's title while the interpreter runs and while
# the editor is stopped, and again at the end and after a crash; --no-title leaves it alone
# throughout.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

title() {
    tmx display-message -p -t main '#{pane_title}'
}
# Polls until the pane's title reads TEXT.
wait_title() {
    local want=$1 tries=100
    until [ "$(title)" = "$want" ]; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "the title reads \"$(title)\", expected \"$want\""
        sleep 0.05
    done
}
# The editor: the pane's shell's child.
editor_pid() {
    local pid
    pid=$(ps -o pid= --ppid "$(pane_pid)" | head -1 | tr -d ' ')
    [ -n "$pid" ] || fail "no editor runs in the pane"
    echo "$pid"
}

# The files: readable by anyone, the second one writable by nobody but root, and the editor
# run as another user where the test runs as root (who may write anything).
files="$TEST_TMPDIR/files"
mkdir -p "$files"
chmod 755 "$TEST_TMPDIR" "$files"
for name in A.DAT RO.DAT; do
    printf '\x05\x01\x02\x43\x03\x04' >"$files/$name"
    truncate -s 256 "$files/$name"
done
run_as=""
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null 2>&1 || skip "setpriv is missing, and root may write any file"
    chown 65534:65534 "$files/A.DAT"
    run_as="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
chmod 644 "$files/A.DAT"
chmod 444 "$files/RO.DAT"
shell="$files/fake-shell"
cat >"$shell" <<SH
#!/bin/sh
echo SHELL-RUNNING
while [ ! -e '$files/shell-done' ]; do sleep 0.05; done
SH
chmod 755 "$shell"

tmux_start 80 25
tmux_run "printf '\\033]2;CALLER\\007'; clear"
wait_title CALLER

tmux_run "cd '$files' && COMSPEC='$shell' $run_as '$GRIDWARD_BIN' a.dat ro.dat; echo EXIT=\$?"
wait_for "Type H for Help."
wait_title "GRIDWARD - A.DAT (1 of 2)"
tmux_keys e
tmux_literal "7"
tmux_keys Enter Enter Enter
wait_title "GRIDWARD - A.DAT (1 of 2) [modified]"
tmux_keys s
wait_for_row 23 " 2 objects saved to A.DAT"
wait_title "GRIDWARD - A.DAT (1 of 2)"

# The interpreter runs under the caller's title; the editor's comes back with the list.
tmux_keys c
wait_for "SHELL-RUNNING"
wait_title CALLER
touch "$files/shell-done"
wait_for "Type H for Help."
wait_title "GRIDWARD - A.DAT (1 of 2)"

# A stop gives the caller's title back; fg takes the editor's again.
kill -TSTP "$(editor_pid)"
wait_title CALLER
tmux_run "fg"
wait_for "Type H for Help."
wait_title "GRIDWARD - A.DAT (1 of 2)"

tmux_keys Escape
wait_title "GRIDWARD - RO.DAT (2 of 2) [read-only]"
tmux_keys s
wait_for_row 23 " Unable to write to file!  Path/File access error."
tmux_keys x Escape
# (The shell resumed the stopped editor alone, without the rest of its command line.)
tries=100
while [ -n "$(ps -o pid= --ppid "$(pane_pid)")" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the editor did not end"
    sleep 0.05
done
wait_title CALLER

# A crash gives the caller's title back with the terminal.
tmux_run "clear; cd '$files' && $run_as '$GRIDWARD_BIN' a.dat; echo EXIT=\$?"
wait_for "Type H for Help."
wait_title "GRIDWARD - A.DAT"
kill -SEGV "$(editor_pid)"
wait_for "EXIT=139"
wait_title CALLER

# --no-title: the caller's title all the way.
tmux_run "clear; cd '$files' && $run_as '$GRIDWARD_BIN' --no-title a.dat; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys Down
sleep 0.2
[ "$(title)" = CALLER ] || fail "--no-title: the title reads \"$(title)\""
tmux_keys Escape
wait_for "EXIT=0"
[ "$(title)" = CALLER ] || fail "--no-title: the title reads \"$(title)\" at the end"
echo PASS
