#!/usr/bin/env bash
# windows_host_test.sh SEEDCRAFT_EXE PLUGIN: the Windows command-line host
# under Wine, where it differs from the native one: the plug-in's description
# of an entry (info prints its properties text and never waits, check reads
# it), paths are Windows paths, the samples check clean there too, init
# would copy them with Windows separators, a folder template is created
# under a Windows path, and check says of a tricky installation what the
# plug-in then shows, and a print onto a full device says so.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
exe=$1 plugin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/inst" "$work/out" "$work/tree"
cp "$exe" "$plugin" "$repo/samples/Seedcraft.ini" "$work/inst/"
cp -R "$repo/samples/Templates" "$work/inst/Templates"
printf 'log' >"$work/inst/Templates/Log \$hh\$mm\$ss.txt"
printf 'kept' >"$work/out/Kept.txt"
printf 'old' >"$work/out/Replaced.md"
windows() { printf 'Z:%s' "${1//\//\\}"; }

# seedcraft ARGS...: status, standard output and standard error, Windows line ends dropped.
run() {
  (cd "$work/out" && timeout 120 "$repo/scripts/wine-run" "$work/inst/$(basename "$exe")" "$@" \
    </dev/null >"$work/stdout" 2>"$work/stderr")
  status=$?
  out=$(tr -d '\r' <"$work/stdout")
  err=$(tr -d '\r' <"$work/stderr" | grep -v '^[0-9a-f]*:\(fixme\|err\|warn\):' || true)
}

# args | expected status | a line standard output holds (or -) | a line standard error holds (or -)
while IFS='|' read -r args want_status want_out want_err; do
  eval "set -- $args"
  run "$@"
  [ "$status" = "$want_status" ] || fail "seedcraft $args: status $status, not $want_status; $out $err"
  [ "$want_out" = - ] || grep -qxF -- "$want_out" <<<"$out" || fail "seedcraft $args: no line '$want_out' in: $out"
  [ "$want_err" = - ] || grep -qxF -- "$want_err" <<<"$err" || fail "seedcraft $args: no line '$want_err' in: $err"
done <<EOT
check|0|no problems|-
info 'Log \$hh\$mm\$ss.txt'|0|$(windows "$work/inst/Templates/Log \$hh\$mm\$ss.txt")|-
info /|0|Active config file:|-
new 'Projects/Status*' --dry-run|0|## Risks|-
new meet -|0|- Present:|-
new 'Log \$hh\$mm\$ss.txt'|0|-|-
new Missing.txt|1|-|seedcraft: no entry 'Missing.txt' in '\\'
new 'Seed*' Kept.txt|4|-|seedcraft: $(windows "$work/out/Kept.txt") already exists; use --overwrite to replace it
new meet Replaced.md --overwrite|0|Created $(windows "$work/out/Replaced.md")|-
new Seedling.png 'Z:\\nonexistent-folder\\x.png'|6|-|seedcraft: the folder 'Z:\\nonexistent-folder' does not exist
init --dry-run|0|  10 Projects\\Status report \$YYYY-\$MM.md|-
new Projects '$(windows "$work/tree")' --dry-run|0|Would create $(windows "$work/tree/Projects")\\|-
new Projects '$(windows "$work/tree")'|0|Created $(windows "$work/tree/Projects")|-
new Projects '$(windows "$work/tree")'|4|-|seedcraft: $(windows "$work/tree/Projects") already exists; use --overwrite to write into it
EOT
# A print that cannot be written says why: the reason the stream leaves.
(cd "$work/out" && timeout 120 "$repo/scripts/wine-run" "$work/inst/$(basename "$exe")" new meet - \
  </dev/null >/dev/full 2>"$work/stderr")
status=$?
err=$(tr -d '\r' <"$work/stderr" | grep -v '^[0-9a-f]*:\(fixme\|err\|warn\):' || true)
[ "$status" = 6 ] && grep -q "^seedcraft: cannot write the text of .* to standard output (the disk is full)\$" <<<"$err" ||
  fail "new meet - >/dev/full: status $status; $err"

# Every command checks its output: into a full device it fails and says why.
for args in "list" "--help" "info /" "check"; do
  (cd "$work/out" && timeout 120 "$repo/scripts/wine-run" "$work/inst/$(basename "$exe")" $args \
    </dev/null >/dev/full 2>"$work/stderr")
  status=$?
  err=$(tr -d '\r' <"$work/stderr" | grep -v '^[0-9a-f]*:\(fixme\|err\|warn\):' || true)
  [ "$status" = 10 ] && grep -q "^seedcraft: cannot write to standard output (" <<<"$err" ||
    fail "$args >/dev/full: status $status; $err"
done

# A question nobody can answer stops before anything is made; --set answers it.
printf 'Dear %%?Client%%, %%?Days=30%% days' >"$work/inst/Templates/Offer.txt"
printf '[FileContents]\r\nReplaceContentVariables=txt\r\n' >"$work/inst/Seedcraft.ini"
run new Offer.txt
[ "$status" = 2 ] && grep -q "^seedcraft: 'Client' has no default and nobody can be asked" <<<"$err" ||
  fail "new Offer.txt without an answer: status $status; $err"
[ ! -e "$work/out/Offer.txt" ] || fail "new Offer.txt without an answer made the file"
run new Offer.txt - --set Client=ACME
[ "$status" = 0 ] && [ "$out" = "Dear ACME, 30 days" ] || fail "new Offer.txt - --set Client=ACME: status $status; $out $err"
cp "$repo/samples/Seedcraft.ini" "$work/inst/"
rm "$work/inst/Templates/Offer.txt"

ls "$work/tree/Projects" | grep -qx 'Status report [0-9]\{4\}-[0-9]\{2\}\.md' ||
  fail "the folder template did not give 'Status report YYYY-MM.md': $(ls -R "$work/tree")"

ls "$work/out" | grep -qx 'Log [0-9]\{6\}\.txt' || fail "no 'Log HHMMSS.txt' was created: $(ls "$work/out")"
[ "$(cat "$work/out/Kept.txt")" = kept ] || fail "Kept.txt was changed"
grep -q '^- Present:' "$work/out/Replaced.md" || fail "Replaced.md was not replaced: $(cat "$work/out/Replaced.md")"
[ "$(ls -A "$work/out" | wc -l)" = 3 ] || fail "more than the three files in the target folder: $(ls -A "$work/out")"

# check and the plug-in over the same tricky installation (natively:
# check_agreement_test.cpp): what check says is what the listing shows.
agree=$work/agree
mkdir -p "$agree/Templates"
cp "$exe" "$plugin" "$agree/"
printf '[FileNames]\r\nHideStartingDigits=\v1\r\n' >"$agree/Seedcraft.ini"
for name in '01 Plan.txt' '01 Report.txt' '02 report.txt' '%SEEDCRAFT_AGREE_EMPTY%' '%SEEDCRAFT_AGREE_UNSET% notes.txt'; do
  printf 'text' >"$agree/Templates/$name"
done
# agreed ARGS...: the tool beside that installation, its standard output in $out.
agreed() {
  (cd "$work/out" && SEEDCRAFT_AGREE_EMPTY= timeout 120 "$repo/scripts/wine-run" "$agree/$(basename "$exe")" "$@" \
    </dev/null >"$work/stdout" 2>/dev/null)
  out=$(tr -d '\r' <"$work/stdout")
}
unset SEEDCRAFT_AGREE_UNSET
agreed list
listed=$(sed -n 's/^[^ ]* [^ ]*  *[0-9]*  [^ ]* [^ ]*  //p' <<<"$out")
agreed check
report=$out
for phrase in "'HideStartingDigits' counts it as on" "'%SEEDCRAFT_AGREE_EMPTY%' is set to an empty value" \
  "'%SEEDCRAFT_AGREE_UNSET%' is not set" "in the same folder already shows as"; do
  grep -qF -- "$phrase" <<<"$report" || fail "check does not say \"$phrase\": $report"
done
grep -qx 'Plan.txt' <<<"$listed" || fail "the listing does not hide the digits check calls on: $listed"
while IFS= read -r name; do
  grep -qxF -- "$name" <<<"$listed" || fail "check speaks of '$name', which the listing does not show: $listed"
done < <(grep -o "shows as '[^']*'" <<<"$report" | sed "s/^shows as '//; s/'\$//")

((failures == 0)) && echo "windows host: passed"
((failures == 0))
