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
# real windows (message boxes) without a display.
seedcraft_prepare_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.seedcraft-ready" ] && return 0
  echo "setup: preparing the headless $WINEARCH Wine prefix in $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$SEEDCRAFT_WINE" wineboot -i >/dev/null 2>&1 || true
  "$SEEDCRAFT_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || return 1
  "$SEEDCRAFT_WINESERVER" -w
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
