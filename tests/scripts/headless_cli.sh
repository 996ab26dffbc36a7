#!/usr/bin/env bash
# The berrimax command line from outside: help, bad options, the play command without a
# display, and headless runs with scripts, dumps and screenshots.
# Usage: headless_cli.sh BERRIMAX SOURCE_DIR
set -u
berrimax=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Keep the user's own files out of it.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export SDL_AUDIODRIVER=dummy
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run EXPECTED_CODE ARGS...: runs berrimax, keeps stdout in $work/out and stderr in $work/err.
run() {
  local expected=$1
  shift
  timeout 60 "$berrimax" "$@" >"$work/out" 2>"$work/err"
  local code=$?
  [ "$code" -eq "$expected" ] || fail "berrimax $* exited $code, not $expected: $(cat "$work/err")"
}

holds() {  # holds FILE TEXT
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2': $(cat "$1")"
}

# --- help, version, bad options ---
run 0 --help
holds "$work/out" "--headless"
holds "$work/out" "--screenshot"
# The README's synopsis shows every word of the usage: each option, and the play word.
missing=$(python3 - "$work/out" "$2/README.md" <<'PY'
import re, sys
usage = open(sys.argv[1]).read()
readme = open(sys.argv[2]).read()
synopsis = readme.split("## Command line", 1)[1].split("\n\n", 2)[1]
words = set(re.findall(r"--[a-z][a-z-]*", usage)) | {"play"}
print(" ".join(sorted(w for w in words if w not in synopsis)))
PY
)
[ -z "$missing" ] || fail "the README's synopsis lacks: $missing"
run 0 --version
holds "$work/out" "berrimax "
# The login screen's version line says the same version.
version=$(sed 's/^berrimax //' "$work/out")
echo "expect Canvas/LoginPanel/VersionLabel text v$version" >"$work/version.txt"
run 0 --headless --data-dir "$work/version" --script "$work/version.txt"
run 2 --frobnicate
holds "$work/err" "berrimax: unknown option '--frobnicate'"
run 2 --headless --scene nowhere
holds "$work/err" "unknown scene 'nowhere'"
run 2 --headless --settings "$work/missing.json"
holds "$work/err" "missing.json does not exist"
echo '{not json' >"$work/bad.json"
run 2 --headless --settings "$work/bad.json"
holds "$work/err" "settings file $work/bad.json"

# --- the play command without a display: one clear line, no hang ---
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$berrimax" --data-dir "$work/d" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] || fail "play without a display exited $code"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "play without a display printed more than one line: $(cat "$work/err")"
holds "$work/err" "--headless"

# --- headless scripts, on the game's scene ---
COINS=Canvas/MainPanel/TopBar/CoinLabel
# The game opens on the login screen: a new player signs in as a guest first (six lines).
LOGIN='frames 2
click Canvas/LoginPanel/LoginButtonsRoot/GuestLoginButton
frames 2
type Canvas/LoginPanel/NickNameRoot/NicknameField Player
click Canvas/LoginPanel/NickNameRoot/CreateNickButton
frames 2
'
cat >"$work/pass.txt" <<SCRIPT
$LOGIN
# the main screen of a new player
expect $COINS text 1000
expect Canvas/MainPanel/SpinPanel/SpinButton interactable true
wait 0.5
key back
expect ExitPanel active true
screenshot PASS_SHOT
SCRIPT
sed -i "s#PASS_SHOT#$work/mid.png#" "$work/pass.txt"
run 0 --headless --data-dir "$work/d" --script "$work/pass.txt" --dump - --screenshot "$work/end.png"
holds "$work/out" '"objects"'
holds "$work/out" '"1000"'
for png in mid end; do
  [ "$(head -c 4 "$work/$png.png" | tail -c 3)" = "PNG" ] || fail "$png.png is not a PNG"
done
[ -f "$work/d/prefs.json" ] || [ -d "$work/d" ] || fail "the data directory was not made"

printf 'expect %s text 1000\nwait 1\nexpect %s text 7777\nexpect %s text 1000\n' $COINS $COINS $COINS >"$work/expect.txt"
run 1 --headless --data-dir "$work/e" --script "$work/expect.txt"
holds "$work/err" "expect.txt:3: expected $COINS text \"7777\", found \"1000\""

printf 'frames 2\nfly Title\n' >"$work/malformed.txt"
run 2 --headless --data-dir "$work/d" --script "$work/malformed.txt"
holds "$work/err" "malformed.txt:2: unknown command 'fly'"

printf 'click Canvas/SpinButton\n' | timeout 60 "$berrimax" --headless --data-dir "$work/d" --script - \
  >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "an unknown path did not exit 2"
holds "$work/err" "<stdin>:1: no object 'Canvas/SpinButton' in the scene"

run 2 --headless --data-dir "$work/d" --script "$work/none.txt"
holds "$work/err" "cannot read script"

# A press no player could make: SPIN under the slot chooser.
printf '%sclick Canvas/MainPanel/SpinPanel/VipSlotButton\nclick Canvas/MainPanel/SpinPanel/SpinButton\n' "$LOGIN" >"$work/covered.txt"
run 2 --headless --data-dir "$work/c" --script "$work/covered.txt"
holds "$work/err" "covered.txt:8: 'Canvas/MainPanel/SpinPanel/SpinButton' is covered at its centre by 'Canvas/VipSelectPanel"
# A tap at design coordinates: the centre of SPIN, on a screen half the design size.
printf '%stap 0 -610\nexpect %s text 992\n' "$LOGIN" $COINS >"$work/tap.txt"
run 0 --headless --size 540x960 --data-dir "$work/t" --script "$work/tap.txt"

# Same seed, same script: the same dump.
run 0 --headless --seed 7 --data-dir "$work/s1" --dump "$work/a.json"
run 0 --headless --seed 7 --data-dir "$work/s2" --dump "$work/b.json"
cmp -s "$work/a.json" "$work/b.json" || fail "two runs with one seed differ"

[ "$failures" -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
