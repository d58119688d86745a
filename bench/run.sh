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
    cmake --build "$build" -j"$(nproc)" --target gridward gridward_termbench gridward_bench; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "bench/run.sh: the Release build failed (Google Benchmark is the Debian package libbenchmark-dev)" >&2
    exit 1
fi

echo "== Micro-benchmarks (Google Benchmark)"
"$build/bench/gridward_bench" --benchmark_min_time=0.2 2>/dev/null
echo
echo "== Terminal benchmark"
"$build/bench/gridward_termbench" --gridward "$build/gridward" --runs 5 --idle 5 "$@"
