#!/usr/bin/env bash
# Shows Seedcraft working: builds the plug-in and the command-line host, lays
# out a demo installation in demo-output/ (the plug-in, the sample
# Seedcraft.ini and the sample templates), then browses the virtual folder and
# creates two files from it into demo-output/created/.
#
# The Windows build runs under Wine, as the product does. Where setup could
# not make Wine ready (not installed, or its prefix could not be prepared),
# the native Linux build stands in for it, and the demo says so.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
setup_ok=1
bash scripts/setup.sh || setup_ok=0
source scripts/wine-env.sh

if ((setup_ok)) && [ -x "$SEEDCRAFT_WINE" ] && [ -f "$WINEPREFIX/.seedcraft-ready" ]; then
  preset=win64 plugin=Seedcraft.wfx64 tool=build/win64/seedcraft.exe
  run() { "$SEEDCRAFT_WINE" "$tool" --plugin "demo-output/$plugin" "$@" </dev/null; }
else
  echo "demo: Wine is not ready (see setup's message above); showing the native Linux build instead"
  preset=native plugin=Seedcraft.so tool=build/native/seedcraft
  run() { "$tool" --plugin "demo-output/$plugin" "$@" </dev/null; }
fi

echo "==> Building the plug-in and seedcraft ($preset)"
log=$(mktemp)
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j 2 --target Seedcraft seedcraft; } >"$log" 2>&1; then
  tail -40 "$log"; rm -f "$log"
  echo "demo: the build failed" >&2; exit 1
fi
rm -f "$log"

echo "==> Laying out a demo installation in demo-output/"
rm -rf demo-output
mkdir -p demo-output/created
cp "build/$preset/$plugin" samples/Seedcraft.ini demo-output/
cp -R samples/Templates demo-output/Templates
# The built seedcraft shows the samples too, as the guide says, natively and on Windows.
for build in build/native build/win64; do
  [ -e "$build/Templates" ] || { mkdir -p "$build" && cp -R samples/Templates "$build/Templates"; }
done
if [ "$preset" = native ]; then
  # The per-user folder would win over the file beside the plug-in; point it
  # at an empty folder. %USERNAME% is what Windows calls the user.
  export APPDATA="$root/demo-output/appdata" USERNAME="${USERNAME:-${USER:-$(id -un)}}"
  mkdir -p "$APPDATA"
else
  for userIni in "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/QUORLAN/Seedcraft.ini; do
    [ -e "$userIni" ] && echo "note: $userIni exists and is read instead of demo-output/Seedcraft.ini"
  done
fi
(cd demo-output && find . -path ./created -prune -o -print | sed 's|^\./||' | sort | sed '/^\.$/d; s/^/    /')

# Prints a command as one would type it, then runs it; Windows line ends are dropped.
show() {
  local typed="$ seedcraft" arg
  for arg in "$@"; do
    if [[ $arg =~ ^[-A-Za-z0-9_./]+$ ]]; then typed+=" $arg"; else typed+=" '$arg'"; fi
  done
  echo; echo "$typed"
  run "$@" | tr -d '\r'
}

echo
echo "==> The virtual folder, as a file manager shows it"
show list
show list Projects

# The names carry today's date; take them from the listing as a user would.
names=$(run list | tr -d '\r' | sed -E 's/^[d-] [-a-z]{4} +[-0-9]+  [-0-9]+ [:0-9]+  //')
notes=$(grep '^Meeting notes' <<<"$names")
image=$(grep '\.png$' <<<"$names")

echo
echo "==> Creating two files into demo-output/created/"
show new "$image" demo-output/created
show new "$notes" demo-output/created

echo
echo "==> What was created"
ls -l demo-output/created | sed 1d
echo
if cmp -s "demo-output/created/$image" "demo-output/Templates/04 Seedling.png"; then
  echo "$image is byte for byte its template (.png is copied as it is)."
else
  echo "$image differs from its template!" >&2; exit 1
fi
echo
echo "--- $notes (variables in the text expanded: .md is listed in ReplaceContentVariables)"
cat "demo-output/created/$notes"
echo "---"
