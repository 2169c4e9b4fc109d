#!/usr/bin/env bash
# Checks the include rules, then builds every configuration and runs every
# test: native under AddressSanitizer and UBSan, the concurrency tests under
# ThreadSanitizer, the 64-bit DLL under Wine, the 32-bit DLL under 32-bit Wine,
# and the static checks of both DLLs, then the demo, the Linux packages (lintian
# on the Debian one) and the native plug-in in Double Commander, then every
# fuzz target briefly. Prints one summary at the end, a line for each
# configuration.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh || exit 1
source scripts/wine-env.sh

# 32-bit Wine may be impossible to set up here (setup says why); the 32-bit
# DLL then gets only its static checks, and the summary says it was skipped.
seedcraft_wine_arch win32
win32_missing=$(seedcraft_win32_missing)

# One wineserver per prefix for the whole run instead of one per test
# program. Wine's own services are started here, detached from CTest's output
# pipes, which they would otherwise hold open after a test program ends. A
# server that was already running (someone else's) is left running.
servers=()
trap 'for p in "${servers[@]}"; do WINEPREFIX=$p "$SEEDCRAFT_WINESERVER" -k 2>/dev/null || true; done' EXIT
for arch in win64 win32; do
  [ "$arch" = win32 ] && [ -n "$win32_missing" ] && continue
  seedcraft_wine_arch "$arch"
  "$SEEDCRAFT_WINESERVER" -p 2>/dev/null && servers+=("$WINEPREFIX")
  "$SEEDCRAFT_WINE" wineboot </dev/null >/dev/null 2>&1 || true
done
seedcraft_wine_arch win64

jobs=$(nproc)
passed=0 failed=0 skipped=0 failures=() results=()

# Who may include whom (scripts/layering.rules) and the check of that check;
# the release zip's reproducibility; what setup says when Wine is not ready.
echo "=== scripts"
for check in scripts/check-layering.sh tests/scripts/check_layering_test.sh tests/scripts/make_zip_test.sh \
  tests/scripts/wine_prefix_test.sh; do
  if bash "$check"; then
    passed=$((passed + 1)); results+=("$check: passed")
  else
    failed=$((failed + 1)); failures+=("$check")
  fi
done

for preset in native native-tsan win64 win32 ${SEEDCRAFT_EXTRA_PRESETS:-}; do
  echo "=== $preset"
  log=$(mktemp)
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    tail -30 "$log"; rm -f "$log"
    failed=$((failed + 1)); failures+=("$preset: configure"); continue
  fi
  rm -f "$log"
  if ! cmake --build --preset "$preset" -j "$jobs"; then
    failed=$((failed + 1)); failures+=("$preset: build"); continue
  fi
  only=()
  if [ "$preset" = win32 ] && [ -n "$win32_missing" ]; then
    only=(-L static)
    skipped=$(ctest --preset win32 -N -LE static | grep -c 'Test *#' || true)
    results+=("SKIPPED: win32, $skipped test programs of Seedcraft.wfx under 32-bit Wine: $win32_missing (setup said why)")
    echo "SKIPPED: the 32-bit DLL's test programs, only its static checks run: $win32_missing"
  fi
  out=$(mktemp)
  ctest --preset "$preset" -j "$jobs" "${only[@]}" 2>&1 | tee "$out"
  p=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$out" | tail -1)
  if [ -n "$p" ]; then
    f=${p%% *}; total=${p##* }
    passed=$((passed + total - f)); failed=$((failed + f))
    results+=("$preset: $((total - f)) passed, $f failed${only:+ (static checks only)}")
    ((f)) && failures+=("$preset: $f test(s)")
  elif grep -q 'No tests were found' "$out"; then
    :
  else
    failed=$((failed + 1)); failures+=("$preset: ctest did not finish")
  fi
  rm -f "$out"
done

# The README's demo must keep working; its output is shown only when it fails.
echo "=== demo"
log=$(mktemp)
if bash scripts/demo.sh >"$log" 2>&1; then
  passed=$((passed + 1)); echo "demo: passed"; results+=("demo: passed")
else
  tail -40 "$log"
  failed=$((failed + 1)); failures+=("demo")
fi
rm -f "$log"

# The Linux tarball and Debian package, the package checked by lintian.
echo "=== package"
log=$(mktemp)
if bash scripts/package-linux.sh >"$log" 2>&1; then
  passed=$((passed + 1)); echo "package: passed"; results+=("package: lintian-clean")
else
  tail -40 "$log"
  failed=$((failed + 1)); failures+=("package")
fi
rm -f "$log"

# The native plug-in in a real file manager on a private X display, in
# Double Commander 1.0 (the machine's) and 1.1 (unpacked by setup), each
# bounded in time.
source scripts/doublecmd11-env.sh
for dc_host in 1.0 1.1; do
  echo "=== doublecmd $dc_host"
  if [ "$dc_host" = 1.1 ] && [ ! -x "$SEEDCRAFT_DOUBLECMD11" ]; then
    results+=("SKIPPED: doublecmd 1.1, not set up (scripts/setup-doublecmd11.sh says why)")
    echo "SKIPPED: Double Commander 1.1 is not set up"
    continue
  fi
  if timeout 900 bash scripts/doublecmd-test.sh --host "$dc_host"; then
    passed=$((passed + 1)); results+=("doublecmd $dc_host: passed")
  else
    failed=$((failed + 1)); failures+=("doublecmd $dc_host")
  fi
done

# Every fuzz target for a short while (clang, libFuzzer), so that a change
# that makes one crash fails here; scripts/fuzz.sh alone is for long runs.
echo "=== fuzz"
out=$(mktemp)
bash scripts/fuzz.sh "${SEEDCRAFT_FUZZ_SECONDS:-20}" 2>&1 | tee "$out"
clean=$(grep -c '^fuzz .*: clean' "$out" || true)
broken=$(grep -c '^fuzz .*: FAILED' "$out" || true)
if ((clean + broken == 0)); then
  failed=$((failed + 1)); failures+=("fuzz: build")
else
  passed=$((passed + clean)); failed=$((failed + broken))
  results+=("fuzz: $clean targets clean, $broken failed")
  while read -r line; do failures+=("$line"); done < <(grep '^fuzz .*: FAILED' "$out" || true)
fi
rm -f "$out"

echo
echo "=== Summary"
for r in "${results[@]}"; do echo "  $r"; done
for f in "${failures[@]}"; do echo "  failed: $f"; done
if ((skipped)); then echo "$passed passed, $failed failed, $skipped skipped"; else echo "$passed passed, $failed failed"; fi
((failed == 0))
