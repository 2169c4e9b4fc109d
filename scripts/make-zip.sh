#!/usr/bin/env bash
# make-zip.sh FOLDER ZIP STAMP: zips FOLDER (the folder itself, by its name)
# into ZIP so that the same files give the same bytes on any machine, at any
# time, in any time zone: entries in byte order of their names, every entry
# stamped with STAMP (seconds since 1970) as UTC, modes normalised (folders
# 755, files 644, programs 755), and no extra fields (owners, Unix times).
set -euo pipefail
folder=$1 zip=$2 stamp=$3
parent=$(cd "$(dirname "$folder")" && pwd)
name=$(basename "$folder")
out=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")

find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -type f \( -name '*.exe' -o -name '*.wfx' -o -name '*.wfx64' \) -exec chmod 755 {} +
# A zip holds local wall-clock times; UTC makes them the same everywhere.
TZ=UTC0 find "$folder" -exec touch -h -d "@$stamp" {} +
rm -f "$out"
(cd "$parent" && find "$name" -print0 | LC_ALL=C sort -z | TZ=UTC0 xargs -0 zip -q -X -D "$out")
