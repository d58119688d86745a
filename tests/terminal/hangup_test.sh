#!/usr/bin/env bash
# When its terminal goes away the probe ends at once instead of spinning: with the hangup
# signal, and with the hangup ignored (then the end of input ends it). While it waits for
# a key it uses no CPU.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux.sh"
source "$here/probe.sh"

# CPU clock ticks (user + system) a process has used so far.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Seconds of CPU in bash's "times" line for its children ("0m0.010s 0m0.004s").
children_cpu() {
    sed -n 2p "$1" | sed 's/[ms]/ /g' | awk '{ print $1 * 60 + $2 + $3 * 60 + $4 }'
}

tmux_start 80 25

for ignore in no yes; do
    pidfile=$TEST_TMPDIR/probe-$ignore.pid
    cpufile=$TEST_TMPDIR/cpu-$ignore
    if [ "$ignore" = no ]; then
        # The probe leads the terminal's session: the kernel sends it the hangup.
        tmx new-window -d -n victim "exec env PROBE_PIDFILE=$pidfile '$PROBE_BIN'"
    else
        tmx new-window -d -n victim \
            "bash -c \"trap '' HUP; PROBE_PIDFILE=$pidfile '$PROBE_BIN'; times > $cpufile\""
    fi
    for _ in $(seq 100); do
        [ -s "$pidfile" ] && break
        sleep 0.05
    done
    [ -s "$pidfile" ] || fail "the probe did not start in the second window"
    pid=$(cat "$pidfile")

    # Idle: waiting for a key costs nothing.
    before=$(cpu_ticks "$pid")
    sleep 1
    after=$(cpu_ticks "$pid")
    [ $((after - before)) -le 2 ] || fail "the idle probe used $((after - before)) CPU ticks in a second"

    tmx kill-window -t victim
    wait_process_gone "$pid" 10 || fail "the probe still runs a second after its terminal went away (hangup ignored: $ignore)"
    if [ "$ignore" = yes ]; then
        for _ in $(seq 40); do
            [ -s "$cpufile" ] && break
            sleep 0.05
        done
        [ -s "$cpufile" ] || fail "the shell around the probe did not go on after it ended"
        cpu=$(children_cpu "$cpufile")
        awk -v cpu="$cpu" 'BEGIN { exit !(cpu < 0.5) }' || fail "the probe used $cpu s of CPU"
    fi
done
echo "PASS"
