#!/usr/bin/env bash
# scripts/make-zip.sh makes the same bytes from the same files whatever the
# time zone, the umask and the files' own times and modes, and the zip holds
# what it was given.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One package folder, laid out afresh for each run with other modes and times.
layout() {
  rm -rf "$work/stage"
  mkdir -p "$work/stage/Pkg/Templates/10 Projects"
  printf 'plug-in' >"$work/stage/Pkg/Seedcraft.wfx64"
  printf 'host' >"$work/stage/Pkg/seedcraft.exe"
  printf '# $YYYY\n' >"$work/stage/Pkg/Templates/10 Projects/Status \$YYYY.md"
  printf 'MIT' >"$work/stage/Pkg/LICENSE"
  chmod "$1" "$work/stage/Pkg/LICENSE"
  touch -d "$2" "$work/stage/Pkg/seedcraft.exe"
}

stamp=1700000000
run=0
for setting in "UTC 022 644 2001-01-01" "Pacific/Kiritimati 077 600 2030-06-01" "America/Anchorage 002 664 1999-12-31"; do
  read -r zone mask mode when <<<"$setting"
  layout "$mode" "$when"
  (umask "$mask"; TZ=$zone bash "$repo/scripts/make-zip.sh" "$work/stage/Pkg" "$work/out-$run.zip" "$stamp") ||
    fail "make-zip.sh failed under TZ=$zone"
  run=$((run + 1))
done
for i in 1 2; do
  cmp -s "$work/out-0.zip" "$work/out-$i.zip" || fail "zip $i differs from zip 0 (time zone, umask, modes or times leaked in)"
done

listing=$(unzip -Z1 "$work/out-0.zip")
expected='LICENSE
Seedcraft.wfx64
Templates/10 Projects/Status $YYYY.md
seedcraft.exe'
[ "$listing" = "$expected" ] || fail "entries are not the folder's files at the root, in byte order of their names: $listing"
# Every entry carries the stamp as UTC wall-clock time.
times=$(unzip -Z -T "$work/out-0.zip" | awk '/^-/ {print $7}' | sort -u)
[ "$times" = "$(TZ=UTC0 date -d "@$stamp" +%Y%m%d.%H%M%S)" ] || fail "entry times are not the stamp in UTC: $times"
unzip -p "$work/out-0.zip" 'Templates/10 Projects/Status $YYYY.md' | grep -qx '# $YYYY' || fail "contents changed"
# Programs stay runnable once unpacked.
unzip -Z "$work/out-0.zip" seedcraft.exe | grep -q '^-rwxr-xr-x' || fail "seedcraft.exe is not 755 in the zip"

# A link is refused, and no zip is left.
layout 644 2001-01-01
ln -s Seedcraft.wfx64 "$work/stage/Pkg/Seedcraft.so"
if bash "$repo/scripts/make-zip.sh" "$work/stage/Pkg" "$work/link.zip" "$stamp" 2>"$work/link.err"; then
  fail "a folder with a symbolic link was zipped"
fi
grep -q 'symbolic link' "$work/link.err" || fail "the refusal does not say why: $(cat "$work/link.err")"
[ ! -e "$work/link.zip" ] || fail "a zip was left after the refusal"

((failures == 0)) && echo "make-zip: passed"
((failures == 0))
