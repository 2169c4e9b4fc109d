#!/usr/bin/env bash
# seedcraft new at a real terminal, driven through tmux as a user types: each
# question names the file it is for, comes before any progress is drawn, and
# Ctrl+C at one ends the run at once with nothing created.
# Usage: terminal_test.sh SEEDCRAFT PLUGIN
set -u
tool=$1
plugin=$2
command -v tmux >/dev/null || { echo "tmux is not installed (scripts/setup.sh installs it)"; exit 77; }

work=$(mktemp -d)
# A server of our own, on a socket of our own: no other tmux session is touched.
server=(tmux -S "$work/tmux.sock")
cleanup() {
  "${server[@]}" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/Templates" "$work/out" "$work/appdata"
cp "$plugin" "$work/Seedcraft.so"
printf '[FileContents]\nReplaceContentVariables=txt\n' >"$work/Seedcraft.ini"
printf 'Dear %%?Client%%, %%?Days=30%% days\n' >"$work/Templates/Offer.txt"

failures=0
fail() {
  echo "FAIL: $*"
  echo "--- screen"
  "${server[@]}" capture-pane -p -t run 2>/dev/null
  failures=$((failures + 1))
}

# Starts the tool in a fresh window; its exit status lands in $work/status.
start() {
  rm -f "$work/status"
  "${server[@]}" kill-session -t run 2>/dev/null
  "${server[@]}" new-session -d -s run -x 120 -y 20 \
    "cd '$work/out' && APPDATA='$work/appdata' '$tool' --plugin '$work/Seedcraft.so' $*; echo \$? >'$work/status'; sleep 60"
}

# Waits up to $2 tenths of a second for the screen to show $1 (tmux drops the
# spaces that end a line).
wait_for_screen() {
  for ((i = 0; i < $2; i++)); do
    "${server[@]}" capture-pane -p -t run | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

wait_for_status() {
  for ((i = 0; i < $1; i++)); do
    [ -s "$work/status" ] && return 0
    sleep 0.05
  done
  return 1
}

# The run ended within a second of $1 with exit status 7, the target folder as it was.
expect_stopped() {
  wait_for_status 20 || fail "$1 did not end the run within a second"
  [ "$(cat "$work/status" 2>/dev/null)" = 7 ] || fail "exit status after $1 $(cat "$work/status" 2>/dev/null), not 7"
  [ -z "$(ls -A "$work/out")" ] || fail "$1 left $(ls -A "$work/out")"
}

# Ctrl+C at the first of two questions.
start new Offer.txt
if ! wait_for_screen "Client for 'Offer.txt':" 100; then
  fail "the first question did not come"
else
  "${server[@]}" capture-pane -p -t run | grep -q '%' && fail "progress was drawn before the question"
  before=$(date +%s%N)
  "${server[@]}" send-keys -t run C-c
  if ! wait_for_status 20; then
    fail "Ctrl+C at the question did not end the run within a second"
  else
    elapsed=$((($(date +%s%N) - before) / 1000000))
    [ "$(cat "$work/status")" = 7 ] || fail "exit status $(cat "$work/status"), not 7"
    wait_for_screen "stopped by Ctrl+C at a question; nothing was created" 20 || fail "no message"
    [ -z "$(ls -A "$work/out")" ] || fail "the target folder is not as it was: $(ls -A "$work/out")"
    echo "Ctrl+C at the question ended the run in ${elapsed} ms"
  fi
fi

# Answered: the default is offered in brackets and Enter keeps it; a byte
# that is not UTF-8 (Latin-1 e-acute) stays that byte.
start new Offer.txt
if wait_for_screen "Client for 'Offer.txt':" 100; then
  "${server[@]}" send-keys -t run "ACME caf"
  "${server[@]}" send-keys -t run -H e9
  "${server[@]}" send-keys -t run Enter
  wait_for_screen "Days for 'Offer.txt' [30]:" 50 || fail "the second question did not offer its default"
  "${server[@]}" send-keys -t run Enter
  wait_for_status 100 || fail "the answered run did not end"
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$work/status" 2>/dev/null), not 0"
  [ "$(cat "$work/out/Offer.txt" 2>/dev/null)" = "$(printf 'Dear ACME caf\xe9, 30 days')" ] ||
    fail "the text is $(od -c "$work/out/Offer.txt")"
else
  fail "the question did not come on the second run"
fi

# Ctrl+D ends the input: the run stops as well, saying so.
rm -f "$work/out/Offer.txt"
start new Offer.txt
if wait_for_screen "Client for 'Offer.txt':" 100; then
  "${server[@]}" send-keys -t run C-d
  expect_stopped "Ctrl+D"
else
  fail "the question did not come on the third run"
fi

# A folder entry asks the questions of every file in it before it makes its
# folder: Ctrl+C at the second file's leaves nothing at all.
mkdir -p "$work/Templates/Job"
printf '%%?First%%' >"$work/Templates/Job/a.txt"
printf '%%?Second%%' >"$work/Templates/Job/b.txt"
start new Job
# In the order the folder lists its files, which is the file system's.
if wait_for_screen "for '" 100; then
  if "${server[@]}" capture-pane -p -t run | grep -qF "First for 'a.txt':"; then next="Second for 'b.txt':"; else next="First for 'a.txt':"; fi
  "${server[@]}" send-keys -t run one Enter
  if wait_for_screen "$next" 50; then
    "${server[@]}" capture-pane -p -t run | grep -q '%' && fail "progress was drawn before the last question"
    "${server[@]}" send-keys -t run C-c
    expect_stopped "Ctrl+C at the folder's second question"
  else
    fail "the second file's question did not come before anything was made"
  fi
else
  fail "the folder's first question did not come"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
