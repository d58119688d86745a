#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ and runs each for SECONDS (default 30), all at
# once. An input that breaks an invariant is kept under
# tests/fixtures/fuzz-regressions/TARGET/, where the normal test run replays it.
# Exits non-zero when a target fails. GRIDWARD_WERROR=ON in the environment makes the
# build treat warnings as errors. Usage: fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(map_file number_reader templates editor input writer)
build=$root/build-fuzz

mkdir -p "$build/logs"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRIDWARD_WERROR="${GRIDWARD_WERROR:-OFF}" \
  -DGRIDWARD_FUZZ=ON -DGRIDWARD_TESTS=OFF -DGRIDWARD_BENCH=OFF >"$build/logs/configure.log" 2>&1 ||
  { cat "$build/logs/configure.log"; exit 1; }
cmake --build "$build" --target gridward_fuzzers -j"$(nproc)"

pids=()
for target in "${targets[@]}"; do
  corpus=$root/fuzz-corpus/$target
  kept=$root/tests/fixtures/fuzz-regressions/$target
  mkdir -p "$corpus" "$kept"
  # -timeout turns a hang or a spin into a failure; the kept inputs seed the corpus.
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$kept/" "$corpus" "$root/fuzz/seeds/$target" "$kept" \
    >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || echo '?')
  echo "fuzz $target: $status, $runs executions in ${seconds}s"
  if [ "$status" = FAILED ]; then
    tail -n 40 "$build/logs/$target.log"
  fi
done
exit "$failed"
