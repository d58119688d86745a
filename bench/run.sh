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
