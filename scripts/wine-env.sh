# Sourced: the environment every Wine start of the project uses.
export WINEPREFIX="${SEEDCRAFT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/seedcraft/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
SEEDCRAFT_WINE=/usr/lib/wine/wine64
SEEDCRAFT_WINESERVER=/usr/lib/wine/wineserver
