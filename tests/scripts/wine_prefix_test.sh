#!/usr/bin/env bash
# seedcraft_prepare_prefix (scripts/wine-env.sh) with a stand-in for Wine:
# each way it can fail stops it with a message naming the cause, and leaves
# the prefix unmarked; only a prefix that booted and took its settings is
# marked ready.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: `wineboot` and `reg` end as FAKE_BOOT and FAKE_REG say; a
# boot that succeeds (or FAKE_BOOT_WRITES=1) writes system.reg, unless
# FAKE_BOOT_WRITES=late leaves that to the server's stand-in when waited for.
cat >"$work/wine" <<'FAKE'
#!/usr/bin/env bash
case "$1" in
  wineboot)
    if [ "${FAKE_BOOT_WRITES:-0}" != late ] && { [ "${FAKE_BOOT:-0}" = 0 ] || [ "${FAKE_BOOT_WRITES:-0}" = 1 ]; }; then
      touch "$WINEPREFIX/system.reg"
    fi
    echo "boot said: status $FAKE_BOOT" >&2
    exit "${FAKE_BOOT:-0}" ;;
  reg) echo "reg said: status $FAKE_REG" >&2; exit "${FAKE_REG:-0}" ;;
esac
FAKE
chmod +x "$work/wine"
cat >"$work/wineserver" <<'FAKE'
#!/usr/bin/env bash
if [ "$1" = -w ] && [ "${FAKE_BOOT_WRITES:-0}" = late ]; then touch "$WINEPREFIX/system.reg"; fi
exit 0
FAKE
chmod +x "$work/wineserver"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# case: name | wine program | FAKE_BOOT | FAKE_BOOT_WRITES | FAKE_REG | status | message | marked
while IFS='|' read -r name program boot writes reg status message marked; do
  prefix="$work/prefix-$RANDOM$RANDOM"
  out=$(FAKE_BOOT=$boot FAKE_BOOT_WRITES=$writes FAKE_REG=$reg bash -c '
    source "$1/scripts/wine-env.sh"
    export WINEPREFIX="$2"
    SEEDCRAFT_WINE="$3" SEEDCRAFT_WINESERVER="$4"
    seedcraft_prepare_prefix' _ "$repo" "$prefix" "$program" "$work/wineserver" 2>&1)
  got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, not $status: $out"
  grep -qF -- "$message" <<<"$out" || fail "$name: no '$message' in: $out"
  if [ -f "$prefix/.seedcraft-ready" ]; then is=yes; else is=no; fi
  [ "$is" = "$marked" ] || fail "$name: marked ready: $is, not $marked"
done <<EOF2
Wine missing|$work/no-such-wine|0|0|0|1|no-such-wine is missing: Wine is not installed|no
wineboot fails|$work/wine|1|0|0|1|boot said: status 1|no
wineboot fails after writing the registry|$work/wine|1|1|0|1|wineboot could not prepare the Wine prefix|no
the graphics driver cannot be set|$work/wine|0|0|1|1|cannot set its null graphics driver|no
everything works|$work/wine|0|0|0|0|preparing the headless|yes
the registry is written only when the server is waited for|$work/wine|0|late|0|0|preparing the headless|yes
EOF2

((failures == 0)) && echo "wine_prefix_test: all cases passed"
exit $((failures > 0))
