#!/usr/bin/env bash
# Static check of a built plug-in DLL: its PE kind, exactly the exports of
# the .def by their undecorated names, and imports from Windows system DLLs only.
# usage: check-pe.sh DLL pe32|pe32+ EXPORTS.def
set -euo pipefail
dll=$1 kind=$2 def=$3
case "$kind" in
  pe32+) objdump=x86_64-w64-mingw32-objdump; format=pei-x86-64 ;;
  pe32) objdump=i686-w64-mingw32-objdump; format=pei-i386 ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
fail=0
headers=$($objdump -f "$dll")
if ! grep -q "file format $format" <<<"$headers"; then
  echo "FAIL: $dll is not $kind:"; echo "$headers"; fail=1
fi
dump=$($objdump -p "$dll")
exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{on=1;next} on&&/^[ \t]*\[/{print $NF} on&&/^$/{on=0}' <<<"$dump")
# Exactly the names of the .def: none missing, and nothing more (a test seam
# or a helper exported by mistake would show here).
declared=$(awk '/^EXPORTS/{on=1;next} on&&NF{print $1}' "$def" | sort)
for name in $(comm -23 <(echo "$declared") <(sort <<<"$exports")); do
  echo "FAIL: export $name missing"; fail=1
done
for name in $(comm -13 <(echo "$declared") <(sort <<<"$exports")); do
  echo "FAIL: export $name not in $(basename "$def")"; fail=1
done
if grep -q '@' <<<"$exports"; then echo "FAIL: decorated export names:"; grep '@' <<<"$exports"; fail=1; fi
allowed='^(kernel32|user32|shell32|shlwapi|advapi32|ole32|msvcrt|ntdll|gdi32|comctl32)\.dll$|^api-ms-win-crt-.*\.dll$'
imports=$(grep -i 'DLL Name:' <<<"$dump" | awk '{print tolower($3)}' | sort -u)
for lib in $imports; do
  if ! grep -Eq "$allowed" <<<"$lib"; then echo "FAIL: imports $lib"; fail=1; fi
done
echo "$(basename "$dll"): $kind, $(wc -w <<<"$exports") exports, imports: $(tr '\n' ' ' <<<"$imports")"
exit $fail
