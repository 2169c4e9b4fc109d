#!/usr/bin/env bash
# Builds the release plug-ins and makes, in dist/:
# - Seedcraft-<version>.zip for Windows: both DLLs and seedcraft.exe
#   (stripped), the sample settings as Seedcraft.default.ini, the sample
#   templates, the user guide, the LICENSE, pluginst.inf (so that a file
#   manager installs the plug-in from the zip itself) and SHA256SUMS with the
#   checksum of every other file in the package, all at the zip's root; the
#   same commit gives the same zip, byte for byte;
# - the Linux tarball and Debian package of scripts/package-linux.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

version=$(head -n 1 VERSION)
name="Seedcraft-$version"
stage="build/package/$name"

for preset in win64 win32; do
  echo "==> Building $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j 2 --target Seedcraft >/dev/null
done
cmake --build --preset win64 -j 2 --target seedcraft >/dev/null
bash scripts/check-pe.sh build/win64/Seedcraft.wfx64 pe32+ src/host/seedcraft.def
bash scripts/check-pe.sh build/win32/Seedcraft.wfx pe32 src/host/seedcraft.def

echo "==> Staging $stage"
rm -rf "$stage"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/Seedcraft.wfx64" build/win64/Seedcraft.wfx64
i686-w64-mingw32-strip -o "$stage/Seedcraft.wfx" build/win32/Seedcraft.wfx
x86_64-w64-mingw32-strip -o "$stage/seedcraft.exe" build/win64/seedcraft.exe
cp docs/user-guide.md LICENSE "$stage/"
# Under a name of their own, so that installing again never replaces a
# Seedcraft.ini the user made; the plug-in reads them while there is none.
cp samples/Seedcraft.ini "$stage/Seedcraft.default.ini"
# A 64-bit host takes the named file with "64" after its extension.
sed 's/$/\r/' packaging/pluginst.inf >"$stage/pluginst.inf"
cp -R samples/Templates "$stage/Templates"

# The same sources give the same zip: every file carries the time of the last commit.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
(
  cd "$stage"
  find . -type f ! -name SHA256SUMS -print0 | sed -z 's|^\./||' | LC_ALL=C sort -z | xargs -0 sha256sum >SHA256SUMS
)

mkdir -p dist
bash scripts/make-zip.sh "$stage" "dist/$name.zip" "$stamp"
(cd "$stage" && sha256sum -c --quiet SHA256SUMS)
echo "==> dist/$name.zip"
unzip -l "dist/$name.zip" | sed '1,3d;$d' | sed '$d'

bash scripts/package-linux.sh
