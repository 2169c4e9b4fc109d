#!/usr/bin/env bash
# Builds the native release plug-in and seedcraft and makes, in dist/:
# - Seedcraft-<version>-linux-x86_64.tar.gz: the native plug-in as
#   Seedcraft.wfx for Double Commander, the native seedcraft, the samples
#   (the settings as Seedcraft.default.ini), guide, man page, shell
#   completions and LICENSE, and a SHA256SUMS, in one folder;
# - Seedcraft-<version>-linux-x86_64.zip: the same files at the zip's root
#   with a pluginst.inf, which Double Commander 1.1 installs from the
#   archive itself (cm_AddPlugin and the archive's path);
# - seedcraft_<version>_amd64.deb: the same, installed where Debian and
#   Double Commander's own packages put things, then checked with lintian:
#   any error or warning fails the script.
#
#   bash scripts/package-linux.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

version=$(head -n 1 VERSION)
name="Seedcraft-$version"
pkg=packaging
# The changelog's newest entry names the version the package carries.
changelog_version=$(sed -n '1s/^seedcraft (\([^)]*\)).*/\1/p' "$pkg/changelog")
if [ "$changelog_version" != "$version" ]; then
  echo "package-linux: VERSION is $version but $pkg/changelog begins with '$changelog_version': add an entry" >&2
  exit 1
fi
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)

echo "==> Building native-release"
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j 2 --target Seedcraft seedcraft >/dev/null
native=build/native-release

linux="$name-linux-x86_64"
lstage="build/package/$linux"
echo "==> Staging $lstage"
rm -rf "$lstage"
mkdir -p "$lstage"
strip --strip-unneeded -o "$lstage/Seedcraft.wfx" "$native/Seedcraft.so"
strip -o "$lstage/seedcraft" "$native/seedcraft"
chmod 644 "$lstage/Seedcraft.wfx"
# seedcraft finds Seedcraft.wfx beside itself: an archive needs no link,
# which an installer that unpacks over an earlier installation stops at. The
# settings go under a name of their own, so that unpacking again never
# replaces a Seedcraft.ini the user made; the plug-in reads them while there
# is none.
cp samples/linux/Seedcraft.ini "$lstage/Seedcraft.default.ini"
cp packaging/pluginst.inf docs/user-guide.md LICENSE "$pkg/seedcraft.1" "$lstage/"
cp "$pkg/seedcraft.bash-completion" "$lstage/seedcraft.bash"
cp "$pkg/_seedcraft" "$lstage/_seedcraft"
cp -R samples/Templates "$lstage/Templates"
(
  cd "$lstage"
  find . -type f ! -name SHA256SUMS -print0 | sed -z 's|^\./||' | LC_ALL=C sort -z | xargs -0 sha256sum >SHA256SUMS
)
mkdir -p dist
rm -f "dist/$linux.tar.gz"
tar -C build/package --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner -cf - "$linux" |
  gzip -n >"dist/$linux.tar.gz"
(cd "$lstage" && sha256sum -c --quiet SHA256SUMS)
echo "==> dist/$linux.tar.gz"
tar -tzf "dist/$linux.tar.gz" | sed 's/^/    /'
# The plug-in archive: the same files at the root, where the installer looks
# for pluginst.inf.
bash scripts/make-zip.sh "$lstage" "dist/$linux.zip" "$stamp"
echo "==> dist/$linux.zip"
unzip -Z1 "dist/$linux.zip" | sed 's/^/    /'

# The Debian package. Double Commander's packages keep each plug-in in a
# folder of its own under /usr/lib/doublecmd/plugins/<kind>/; Seedcraft's
# settings and templates sit beside it as links to /etc and /usr/share, where
# Debian keeps them. The plug-in finds its folder through its real path, so
# the links under /usr/lib/seedcraft (the path of the first packages, which
# users may have registered) lead to the same folder.
deb="seedcraft_${version}_amd64"
droot="build/package/$deb"
plugdir=usr/lib/doublecmd/plugins/wfx/seedcraft
echo "==> Staging $droot"
rm -rf "$droot"
mkdir -p "$droot/DEBIAN" "$droot/$plugdir" "$droot/usr/lib/seedcraft" "$droot/usr/bin" "$droot/etc/seedcraft" \
  "$droot/usr/share/seedcraft" "$droot/usr/share/doc/seedcraft" "$droot/usr/share/man/man1" \
  "$droot/usr/share/bash-completion/completions" "$droot/usr/share/zsh/vendor-completions"
 
install -m 644 "$lstage/Seedcraft.wfx" "$droot/$plugdir/Seedcraft.wfx"
ln -s /etc/seedcraft/Seedcraft.ini "$droot/$plugdir/Seedcraft.ini"
ln -s ../../../../../share/seedcraft/Templates "$droot/$plugdir/Templates"
install -m 755 "$lstage/seedcraft" "$droot/usr/lib/seedcraft/seedcraft"
ln -s ../doublecmd/plugins/wfx/seedcraft/Seedcraft.wfx "$droot/usr/lib/seedcraft/Seedcraft.so"
ln -s ../doublecmd/plugins/wfx/seedcraft/Seedcraft.wfx "$droot/usr/lib/seedcraft/Seedcraft.wfx"
ln -s ../lib/seedcraft/seedcraft "$droot/usr/bin/seedcraft"
install -m 644 samples/linux/Seedcraft.ini "$droot/etc/seedcraft/Seedcraft.ini"
cp -R samples/Templates "$droot/usr/share/seedcraft/Templates"
install -m 644 docs/user-guide.md "$droot/usr/share/doc/seedcraft/"
gzip -9n <"$pkg/changelog" >"$droot/usr/share/doc/seedcraft/changelog.gz"
gzip -9n <"$pkg/seedcraft.1" >"$droot/usr/share/man/man1/seedcraft.1.gz"
install -m 644 "$pkg/seedcraft.bash-completion" "$droot/usr/share/bash-completion/completions/seedcraft"
install -m 644 "$pkg/_seedcraft" "$droot/usr/share/zsh/vendor-completions/_seedcraft"
{
  printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
  printf 'Upstream-Name: Seedcraft\n\nFiles: *\nCopyright: %s\nLicense: Expat\n' \
    "$(sed -n 's/^Copyright (c) //p' LICENSE | head -n 1)"
  # The licence text after its title and copyright line, as the format's
  # continuation lines ("." for an empty line).
  sed -n '/^Permission/,$p' LICENSE | sed 's/^$/./; s/^/ /'
} >"$droot/usr/share/doc/seedcraft/copyright"
find "$droot" -type d -exec chmod 755 {} +
find "$droot" -type f ! -path "$droot/usr/lib/seedcraft/seedcraft" -exec chmod 644 {} +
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
 Run "seedcraft init" once to set up your own templates folder; it prints
 how to add the plug-in to Double Commander. The command-line host
 seedcraft also lists and creates from the terminal.
CONTROL
(cd "$droot" && find usr etc -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 644 "$droot/DEBIAN/control" "$droot/DEBIAN/conffiles" "$droot/DEBIAN/md5sums"
find "$droot" -exec touch -h -d "@$stamp" {} +
rm -f "dist/$deb.deb"
SOURCE_DATE_EPOCH=$stamp dpkg-deb --root-owner-group -Zxz --build "$droot" "dist/$deb.deb" >/dev/null
echo "==> dist/$deb.deb"
dpkg-deb --contents "dist/$deb.deb" | sed -E 's/^([^ ]+ +){5}/    /'

# Debian's own checks: an error or a warning fails the package.
if ! command -v lintian >/dev/null; then
  echo "package-linux: lintian is not installed (apt install lintian)" >&2
  exit 1
fi
echo "==> lintian dist/$deb.deb"
if ! lintian --no-cfg --fail-on error,warning "dist/$deb.deb"; then
  echo "package-linux: lintian found the errors or warnings above" >&2
  exit 1
fi
echo "    no errors, no warnings"
