#!/usr/bin/env bash
# The game started against hostile files: what once aborted, hung or lost progress silently
# now ends in one clear line, and a headless run whose last save failed exits 3.
# Usage: hostile_files.sh BERRIMAX SOURCE_DIR
set -u
berrimax=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export SDL_AUDIODRIVER=dummy
failures=0
user=$XDG_CONFIG_HOME/berrimax/settings.json
mkdir -p "$(dirname "$user")"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run EXPECTED_CODE ARGS...: berrimax with a 20 s limit; stdout and stderr kept in $work.
run() {
  local expected=$1
  shift
  timeout 20 "$berrimax" "$@" >"$work/out" 2>"$work/err" </dev/null
  local code=$?
  [ "$code" -eq "$expected" ] || fail "berrimax $* exited $code, not $expected: $(cat "$work/err")"
}

holds() {  # holds FILE TEXT
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2': $(cat "$1")"
}

one_line() {
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line: $(cat "$work/err")"
}

# --- the user's settings path holds no file ---
mkdir "$user"
run 2 --headless --scene showcase --data-dir "$work/d"
holds "$work/err" "settings file $user is a directory, not a regular file"
one_line
rmdir "$user"
mkfifo "$user"
run 2 --headless --scene showcase --data-dir "$work/d"
holds "$work/err" "settings file $user is a FIFO, not a regular file"
rm "$user"
run 2 --headless --scene showcase --data-dir "$work/d" --settings /dev/null
holds "$work/err" "settings file /dev/null is a character device, not a regular file"

# --- a script that is no file: refused in one line (a pipe, as from <(...), is still read) ---
run 2 --headless --scene showcase --data-dir "$work/d" --script "$work"
holds "$work/err" "script $work is a directory, not a regular file"
run 2 --headless --scene showcase --data-dir "$work/d" --script /dev/zero
holds "$work/err" "script /dev/zero is a character device, not a regular file"
run 0 --headless --scene showcase --data-dir "$work/d" --script <(echo "frames 2")

# --- a script line quoted in an error shows its control characters escaped ---
printf 'fl\033[2Jy\n' >"$work/escape.txt"
run 2 --headless --scene showcase --data-dir "$work/d" --script "$work/escape.txt"
holds "$work/err" "unknown command 'fl\\x1b[2Jy'"
if grep -q $'\033' "$work/err"; then fail "a raw escape reached the terminal"; fi

# --- prefs.json is a link to /dev/zero: moved aside, the game starts afresh ---
mkdir -p "$work/z"
ln -s /dev/zero "$work/z/prefs.json"
run 0 --headless --scene showcase --data-dir "$work/z" --quiet
holds "$work/err" "is a character device, not a regular file"
one_line

# --- a save that fails: the run says so and exits 3 ---
mkdir -p "$work/s/prefs.json.tmp"  # the temporary file's place is taken: every save fails
# Signed in as a guest first: the game opens on the login screen.
printf 'frames 2\nclick GuestLoginButton\nframes 2\ntype NicknameField Player\nclick CreateNickButton\nframes 2\n' >"$work/spin.txt"
printf 'click Canvas/MainPanel/SpinPanel/SpinButton\nwait 1\n' >>"$work/spin.txt"
run 3 --headless --data-dir "$work/s" --script "$work/spin.txt" --quiet
holds "$work/err" "could not save your progress"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "hostile files: all passed"
