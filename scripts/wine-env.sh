# Sourced: the environment every Wine start of the project uses. It selects
# the 64-bit Wine and prefix; `seedcraft_wine_arch win32` (or
# SEEDCRAFT_WINEARCH=win32 before sourcing) selects 32-bit Wine and its own
# prefix, beside the 64-bit one unless SEEDCRAFT_WINEPREFIX32 names another.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
SEEDCRAFT_WINESERVER=/usr/lib/wine/wineserver

seedcraft_wine_arch() {
  local prefix64="${SEEDCRAFT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/seedcraft/wineprefix}"
  if [ "$1" = win32 ]; then
    export WINEARCH=win32 WINEPREFIX="${SEEDCRAFT_WINEPREFIX32:-${prefix64%/}-32}"
    SEEDCRAFT_WINE=/usr/lib/wine/wine
  else
    export WINEARCH=win64 WINEPREFIX="$prefix64"
    SEEDCRAFT_WINE=/usr/lib/wine/wine64
  fi
}

# Creates the selected prefix once, headless: the null graphics driver gives
# real windows (message boxes) without a display. When the prefix cannot be
# prepared it says which step failed, shows Wine's last words and returns 1;
# the prefix is then not marked ready, so the next run tries again.
seedcraft_prepare_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.seedcraft-ready" ] && return 0
  if [ ! -x "$SEEDCRAFT_WINE" ]; then
    echo "setup: $SEEDCRAFT_WINE is missing: Wine is not installed" >&2
    return 1
  fi
  echo "setup: preparing the headless $WINEARCH Wine prefix in $WINEPREFIX"
  mkdir -p "$WINEPREFIX" || { echo "setup: cannot create $WINEPREFIX" >&2; return 1; }
  local log="$WINEPREFIX/.seedcraft-prepare.log"
  # A first start under an emulator takes minutes; one that never ends is stuck.
  local booted=0
  timeout 900 "$SEEDCRAFT_WINE" wineboot -i >"$log" 2>&1 && booted=1
  # The server writes the registry out only when it lets go of it, which may
  # be after wineboot has returned.
  timeout 300 "$SEEDCRAFT_WINESERVER" -w || true
  if [ "$booted" = 0 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "setup: wineboot could not prepare the Wine prefix $WINEPREFIX; its last words:" >&2
    tail -n 15 "$log" | sed 's/^/  /' >&2
    return 1
  fi
  if ! timeout 300 "$SEEDCRAFT_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$log" 2>&1; then
    echo "setup: Wine starts in $WINEPREFIX but cannot set its null graphics driver; its last words:" >&2
    tail -n 15 "$log" | sed 's/^/  /' >&2
    return 1
  fi
  timeout 300 "$SEEDCRAFT_WINESERVER" -w || true
  touch "$WINEPREFIX/.seedcraft-ready"
}

# Prints what keeps 32-bit Wine from running here (see setup-win32.sh),
# nothing when it is ready. Expects the 32-bit selection.
seedcraft_win32_missing() {
  if [ ! -x "$SEEDCRAFT_WINE" ]; then
    echo "32-bit Wine (wine32:i386) is not installed"
  elif ! grep -qsx enabled /proc/sys/fs/binfmt_misc/qemu-i386; then
    echo "qemu-i386 is not registered with binfmt_misc"
  elif [ ! -f "$WINEPREFIX/.seedcraft-ready" ]; then
    echo "the 32-bit Wine prefix $WINEPREFIX is not prepared"
  fi
}

seedcraft_wine_arch "${SEEDCRAFT_WINEARCH:-win64}"
