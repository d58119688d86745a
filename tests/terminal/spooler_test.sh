#!/usr/bin/env bash
# P without GRIDWARD_PRINTER prints through the system's spooler: a print scheduler of the
# test's own (cupsd with a private configuration, listening on 127.0.0.1 and a socket, one
# printer whose device is a file) takes the job, and the file holds the printout byte for
# byte as the editor sends it to a device. A queue that refuses jobs is the printer error.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"

for program in cupsd lp lpstat lpadmin cupsreject; do
    command -v "$program" >/dev/null 2>&1 || [ -x "/usr/sbin/$program" ] ||
        skip "CUPS is not installed ($program is missing: packages cups, cups-client, cups-bsd)"
done
cupsd_bin=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -d /usr/share/cups/mime ] || skip "CUPS has no MIME tables in /usr/share/cups/mime"
[ -x /usr/lib/cups/filter/gziptoany ] || skip "CUPS has no pass-through filter (gziptoany)"

cups="$TEST_TMPDIR/cups"
mkdir -p "$cups"/{root,spool,cache,state,logs,out}
# The scheduler's filters run as its own user: they pass through to the spool and the output.
chmod 755 "$TEST_TMPDIR" "$cups"
chmod 777 "$cups/out"
# A free port on 127.0.0.1.
port=""
for _ in $(seq 1 50); do
    candidate=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || skip "no free port on 127.0.0.1"
cat >"$cups/cups-files.conf" <<CONF
ServerRoot $cups/root
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/spool
AccessLog $cups/logs/access_log
ErrorLog $cups/logs/error_log
PageLog $cups/logs/page_log
FileDevice Yes
CONF
cat >"$cups/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $cups/socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
# A printer that passes the job's bytes through unchanged.
cat >"$cups/pass.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "GRIDWARD tests"
*Product: "(Pass-through)"
*ModelName: "Pass-through"
*ShortNickName: "Pass-through"
*NickName: "Pass-through"
*PSVersion: "(3010.000) 0"
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
PPD

"$cupsd_bin" -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/logs/stdout" 2>&1 &
cupsd_pid=$!
stop_cupsd() {
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
}
trap 'rc=$?; stop_cupsd; (exit $rc) && tmux_cleanup || tmux_cleanup' EXIT
export CUPS_SERVER="127.0.0.1:$port"
unset GRIDWARD_PRINTER LPDEST PRINTER
tries=100
until lpstat -r 2>/dev/null | grep -q "is running"; do
    tries=$((tries - 1))
    if [ "$tries" -eq 0 ] || ! kill -0 "$cupsd_pid" 2>/dev/null; then
        cat "$cups/logs/stdout" "$cups/logs/error_log" 2>/dev/null || true
        skip "the private print scheduler did not start"
    fi
    sleep 0.05
done
printed="$cups/out/printed.prn"
lpadmin -p gridward -v "file://$printed" -E -P "$cups/pass.ppd" 2>/dev/null ||
    fail "cannot add the test printer: $(cat "$cups/logs/error_log" 2>/dev/null)"
lpadmin -d gridward
lpstat -d | grep -q "system default destination: gridward" || fail "no default destination"

map="$TEST_TMPDIR/MAP03.DAT"
printf '\x05\x01\x02\x43\x03\x04\x11\x80\x7f' >"$map"
truncate -s 256 "$map"
direct="$TEST_TMPDIR/direct.prn"

tmux_start 80 25
# The printout as a device receives it, to hold the spooler's against.
tmux_run "cd '$TEST_TMPDIR' && GRIDWARD_PRINTER='$direct' '$GRIDWARD_BIN' MAP03.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys p
wait_for_row 23 "Type H for Help."
tmux_keys Escape
wait_for "EXIT=0"
[ -s "$direct" ] || fail "nothing printed to the device"

tmux_run "clear; cd '$TEST_TMPDIR' && env -u GRIDWARD_PRINTER CUPS_SERVER='$CUPS_SERVER' '$GRIDWARD_BIN' MAP03.DAT; echo EXIT=\$?"
wait_for "Type H for Help."
tmux_keys p
wait_for_row 23 "Type H for Help." 10
tries=200
until [ -s "$printed" ] && cmp -s "$direct" "$printed"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { grep '\[Job' "$cups/logs/error_log" | grep -v 'envp\|argv' | tail -40; false; } || fail "the spooler's printout differs: $(cmp "$direct" "$printed" 2>&1; od -c "$printed" 2>&1 | head -5)"
    sleep 0.05
done
screen_text | grep -q "lp:" && fail "the spooler's words reached the screen"

# A queue that takes no jobs: the printer error, then the list again after a key.
cupsreject gridward
tmux_keys p
wait_for_row 23 " Unable to print!  Device unavailable." 10
wait_for_row 24 "Press any key to continue..."
screen_text | grep -q "lp:" && fail "the spooler's words reached the screen"
tmux_keys x
wait_for_row 23 "Type H for Help."
tmux_keys Escape
wait_for "EXIT=0"
echo "PASS"
