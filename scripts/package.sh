#!/usr/bin/env bash
# Builds the release plug-ins and makes, in dist/:
# - Seedcraft-<version>.zip for Windows: both DLLs and seedcraft.exe
#   (stripped), the sample Seedcraft.ini and templates, the user guide, the
#   LICENSE, and SHA256SUMS with the checksum of every other file in the
#   package; the same commit gives the same zip, byte for byte;
# - Seedcraft-<version>-linux-x86_64.tar.gz: the native plug-in as
#   Seedcraft.wfx for Double Commander, the native seedcraft, the same
#   samples, guide and LICENSE, and a SHA256SUMS of its own;
# - seedcraft_<version>_amd64.deb: the same, installed where Debian puts things.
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
cp samples/Seedcraft.ini docs/user-guide.md LICENSE "$stage/"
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

# ---- Linux -------------------------------------------------------------------
echo "==> Building native-release"
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j 2 --target Seedcraft seedcraft >/dev/null
native=build/native-release

linux="$name-linux-x86_64"
lstage="build/package/$linux"
echo "==> Staging $lstage"
rm -rf "$lstage"
mkdir -p "$lstage"
strip -o "$lstage/Seedcraft.wfx" "$native/Seedcraft.so"
strip -o "$lstage/seedcraft" "$native/seedcraft"
# seedcraft looks for Seedcraft.so beside itself.
ln -s Seedcraft.wfx "$lstage/Seedcraft.so"
cp samples/Seedcraft.ini docs/user-guide.md LICENSE "$lstage/"
cp -R samples/Templates "$lstage/Templates"
(
  cd "$lstage"
  find . -type f ! -name SHA256SUMS -print0 | sed -z 's|^\./||' | LC_ALL=C sort -z | xargs -0 sha256sum >SHA256SUMS
)
rm -f "dist/$linux.tar.gz"
tar -C build/package --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner -cf - "$linux" |
  gzip -n >"dist/$linux.tar.gz"
(cd "$lstage" && sha256sum -c --quiet SHA256SUMS)
echo "==> dist/$linux.tar.gz"
tar -tzf "dist/$linux.tar.gz" | sed 's/^/    /'

# The Debian package: the plug-in under /usr/lib/seedcraft, where Double
# Commander's Options dialog is pointed at Seedcraft.wfx; the settings beside
# it are /etc/seedcraft/Seedcraft.ini, the sample templates live in
# /usr/share/seedcraft, and seedcraft is on the PATH.
deb="seedcraft_${version}_amd64"
droot="build/package/$deb"
echo "==> Staging $droot"
rm -rf "$droot"
mkdir -p "$droot/DEBIAN" "$droot/usr/lib/seedcraft" "$droot/usr/bin" "$droot/etc/seedcraft" \
  "$droot/usr/share/seedcraft" "$droot/usr/share/doc/seedcraft"
cp "$lstage/Seedcraft.wfx" "$lstage/seedcraft" "$droot/usr/lib/seedcraft/"
ln -s Seedcraft.wfx "$droot/usr/lib/seedcraft/Seedcraft.so"
ln -s ../lib/seedcraft/seedcraft "$droot/usr/bin/seedcraft"
cp samples/Seedcraft.ini "$droot/etc/seedcraft/Seedcraft.ini"
ln -s /etc/seedcraft/Seedcraft.ini "$droot/usr/lib/seedcraft/Seedcraft.ini"
cp -R samples/Templates "$droot/usr/share/seedcraft/Templates"
ln -s ../../share/seedcraft/Templates "$droot/usr/lib/seedcraft/Templates"
cp docs/user-guide.md "$droot/usr/share/doc/seedcraft/"
{
  printf 'Seedcraft %s\n\nThe Seedcraft plug-in, its command-line host, sample settings and templates.\n\n' "$version"
  cat LICENSE
} >"$droot/usr/share/doc/seedcraft/copyright"
echo "/etc/seedcraft/Seedcraft.ini" >"$droot/DEBIAN/conffiles"
cat >"$droot/DEBIAN/control" <<CONTROL
Package: seedcraft
Version: $version
Architecture: amd64
Maintainer: Seedcraft maintainers <maintainers@seedcraft.invalid>
Installed-Size: $(du -sk --exclude=DEBIAN "$droot" | cut -f1)
Depends: libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1
Suggests: doublecmd-gtk | doublecmd-qt
Section: utils
Priority: optional
Description: new files from templates in the file manager
 Seedcraft is a file-system plug-in for Double Commander. The file manager
 shows it as a virtual folder that mirrors a templates directory; copying an
 entry out of it creates a new file from the template, with date and time
 tokens, environment variables and the parent folder's name expanded in the
 new file's name and, for the file types you choose, in its text.
 .
 In Double Commander: Configuration > Options > Plugins > File system
 plugins (WFX) > Add, then /usr/lib/seedcraft/Seedcraft.wfx. The command-line
 host seedcraft lists and creates from the terminal.
CONTROL
(cd "$droot" && find usr etc -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums)
find "$droot" -exec touch -h -d "@$stamp" {} +
rm -f "dist/$deb.deb"
SOURCE_DATE_EPOCH=$stamp dpkg-deb --root-owner-group -Zxz --build "$droot" "dist/$deb.deb" >/dev/null
echo "==> dist/$deb.deb"
dpkg-deb --contents "dist/$deb.deb" | sed -E 's/^([^ ]+ +){5}/    /'
