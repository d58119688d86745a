#!/usr/bin/env bash
# Builds GRIDWARD in Release (in build-bench/) and prints the benchmark tables: the
# micro-benchmarks of the hot paths, then the editor in a pseudo-terminal against hexedit
# and nano (each measured only when installed). Options go to the terminal benchmark,
# e.g. --runs 9 --idle 5 --verbose --dump keys.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
log="$build/bench-build.log"
mkdir -p "$build"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRIDWARD_BENCH=ON -DGRIDWARD_TESTS=OFF &&
    cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "bench/run.sh: the Release build failed" >&2
    exit 1
fi
# Each benchmark is built only where CMake found its library.
micro="$build/bench/gridward_bench"
terminal="$build/bench/gridward_termbench"

echo "== Micro-benchmarks (Google Benchmark)"
if [ -x "$micro" ]; then
    "$micro" --benchmark_min_time=0.2 2>/dev/null
else
    echo "not built: Google Benchmark is missing (Debian package libbenchmark-dev)"
fi
echo
echo "== Terminal benchmark"
if [ -x "$terminal" ]; then
    "$terminal" --gridward "$build/gridward" --runs 5 --idle 5 "$@"
else
    echo "not built: libvterm is missing (Debian package libvterm-dev)"
fi
echo
echo "== gridward-map per call, beside xxd"
# One call after another on the example map, CPU (user + system) per call and peak RSS,
# medians of 5 batches of 200 calls. Each program's own start is what differs: gridward-map
# is linked statically where the system allows it.
per_call() { # PROGRAM ARGS...: "CPU-US PEAK-KB"
    local batch cpu peak
    for batch in 1 2 3 4 5; do
        cpu=$( { /usr/bin/time -f '%U %S' bash -c 'for _ in $(seq 200); do "$@" >/dev/null; done' _ "$@"; } 2>&1 |
            awk '{ printf "%.0f", ($1 + $2) * 1000000 / 200 }')
        echo "$cpu"
    done | sort -n | sed -n 3p | tr '\n' ' '
    peak=$( { /usr/bin/time -f '%M' "$@" >/dev/null; } 2>&1)
    echo "$peak"
}
if [ -x /usr/bin/time ]; then
    map=examples/AIRFIELD.DAT
    printf '%-28s %12s %10s\n' "" "CPU us/call" "peak KiB"
    for command in "text" "list" "show --width 64"; do
        # shellcheck disable=SC2086 # the subcommand's words
        read -r cpu peak < <(per_call "$build/gridward-map" $command "$map")
        printf '%-28s %12s %10s\n' "gridward-map $command" "$cpu" "$peak"
    done
    if command -v xxd >/dev/null 2>&1; then
        read -r cpu peak < <(per_call xxd "$map")
        printf '%-28s %12s %10s\n' "xxd" "$cpu" "$peak"
    else
        echo "xxd is not installed (Debian package xxd): no peer"
    fi
else
    echo "not measured: /usr/bin/time is missing (Debian package time)"
fi
