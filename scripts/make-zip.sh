#!/usr/bin/env bash
# make-zip.sh FOLDER ZIP STAMP: zips the files of FOLDER, at the zip's root
# (a file manager installs a plug-in from an archive whose pluginst.inf lies
# there), so that the same files give the same bytes on any machine, at any
# time, in any time zone: entries in byte order of their names, every entry
# stamped with STAMP (seconds since 1970) as UTC, modes normalised (folders
# 755, files 644, programs 755), and no extra fields (owners, Unix times).
# A symbolic link is refused: an installer that unpacks over an earlier
# installation stops at one.
set -euo pipefail
folder=$1 zip=$2 stamp=$3
out=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")

links=$(find "$folder" -type l)
if [ -n "$links" ]; then
  echo "make-zip: $folder holds symbolic links, which a package must not: $links" >&2
  exit 1
fi
find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -type f \( -name '*.exe' -o -name '*.wfx' -o -name '*.wfx64' -o -name seedcraft \) -exec chmod 755 {} +
# A zip holds local wall-clock times; UTC makes them the same everywhere.
TZ=UTC0 find "$folder" -exec touch -h -d "@$stamp" {} +
rm -f "$out"
(cd "$folder" && find . -mindepth 1 -print0 | sed -z 's|^\./||' | LC_ALL=C sort -z | TZ=UTC0 xargs -0 zip -q -X -D "$out")
