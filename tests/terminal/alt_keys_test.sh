#!/usr/bin/env bash
# Alt+C cuts and Alt+B pastes in a stock xterm under Xvfb, in a UTF-8 locale, where Alt
# with a letter sends the letter with its eighth bit set (Alt+C the two bytes of "ã")
# unless a program asks for an Esc prefix. The editor asks while it runs, and gives the
# terminal back in its own mode around the shell and at the end. Checked on the saved file
# and on the bytes the terminal sends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

x_require Xvfb xdotool xterm import convert
x_start

work="$X_TMPDIR/work"
mkdir -p "$work"
map="$work/MAP01.DAT"
make_map "$map" # 03 0A 14, 11 1E 28, 15 32 3C

# Reads two bytes as the terminal sends them into FILE, after saying so in FILE.ready.
cat >"$work/two-bytes" <<'SH'
#!/bin/sh
stty raw -echo
: >"$1.ready"
dd bs=1 count=2 of="$1" 2>/dev/null
stty sane
SH
chmod +x "$work/two-bytes"
# The shell of the C command.
printf '#!/bin/sh\nexec "%s" "%s"\n' "$work/two-bytes" "$work/in-shell" >"$work/shell"
chmod +x "$work/shell"

wait_ready() {
    local tenths=50
    while [ ! -e "$1.ready" ]; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "nothing read the terminal for $1"
        sleep 0.1
    done
}

# Stock settings, whatever resources the machine has.
term_start gw-alt xterm -xrm '*metaSendsEscape: false' -xrm '*eightBitInput: true' -- \
    sh -c "cd '$work' && COMSPEC='$work/shell' '$GRIDWARD_BIN' MAP01.DAT; '$work/two-bytes' '$work/after'"

# Alt+C cuts entry 1 into the clipboard; Alt+B pastes it in front of entry 2 (the bar's
# place after Down); S saves.
wait_field 1 # the list's header
x_keys alt+c Down alt+b s
wait_file_bytes "$map" 10 "11 1e 28 03 0a 14 15 32 3c 00"

# Around the shell the terminal is in its own mode: Alt+C is "ã" there.
x_keys c
wait_ready "$work/in-shell"
x_keys alt+c
wait_file_bytes "$work/in-shell" 2 "c3 a3"

# Back in the editor Alt+C cuts again (entry 2); Alt+Shift+C is Alt+C too.
x_keys alt+shift+c s
wait_file_bytes "$map" 7 "11 1e 28 15 32 3c 00"

# At the end, the terminal's own mode again.
x_keys Escape
wait_ready "$work/after"
x_keys alt+c
wait_file_bytes "$work/after" 2 "c3 a3"
term_wait_gone
echo "PASS"
