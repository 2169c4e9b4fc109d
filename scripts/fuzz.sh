#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each for a bounded time, one
# line of result per target. scripts/test-all.sh runs them briefly; run this
# by hand for long runs. Usage: scripts/fuzz.sh [seconds per target, default 60]
# Crashes are written to build/fuzz/artifacts/<target>/; each should become a
# test. Each target's whole output is in build/fuzz/logs/<target>.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

status=0
mkdir -p build/fuzz/logs
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  binary=build/fuzz/fuzz/$name
  corpus=build/fuzz/corpus/$name
  artifacts=build/fuzz/artifacts/$name
  log=build/fuzz/logs/$name.log
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    # libFuzzer ends a clean run with "Done N runs in S second(s)".
    runs=$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1 | awk '{print $2 " runs in " $5 " s"}' || true)
    echo "fuzz $name: clean, ${runs:-no count}"
  else
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 || true
    echo "fuzz $name: FAILED, see $log and $artifacts/"
    status=1
  fi
done
exit $status
