#!/usr/bin/env bash
# Builds both plug-in DLLs and shows the 64-bit one loaded under Wine by the
# command-line host.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
source scripts/wine-env.sh
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
done
echo "Built: build/win64/Seedcraft.wfx64 and build/win32/Seedcraft.wfx"
bash scripts/check-pe.sh build/win64/Seedcraft.wfx64 pe32+ src/host/seedcraft.def
bash scripts/check-pe.sh build/win32/Seedcraft.wfx pe32 src/host/seedcraft.def
scripts/wine-run build/win64/seedcraft.exe </dev/null
