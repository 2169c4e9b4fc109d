#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each for a bounded time.
# Not part of CI. Usage: scripts/fuzz.sh [seconds per target, default 60]
# Crashes are written to build/fuzz/artifacts/<target>/; each should become a test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

status=0
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  binary=build/fuzz/fuzz/$name
  corpus=build/fuzz/corpus/$name
  artifacts=build/fuzz/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "=== $name for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}"; then
    echo "=== $name FAILED: see $artifacts/"
    status=1
  fi
done
exit $status
