#!/usr/bin/env bash
# The five-reel showcase from outside: its own scene with the steppers, a tap's single spin,
# a two-second hold into auto spin, the big win the loop waits for, a tap that stops auto spin
# there and taps that still spin afterwards; and no game data written.
# Usage: showcase.sh BERRIMAX SOURCE_DIR
set -u
berrimax=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export SDL_AUDIODRIVER=dummy
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

holds() {  # holds FILE TEXT
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2'"
}

# Spins last 3.25 s; the big win closes itself 2 s after it shows.
timeout 60 "$berrimax" --headless --scene showcase --data-dir "$work/d" --script - >"$work/out" 2>"$work/err" <<SCRIPT
expect LinesText text 19
expect BetText text 100
expect TotalBetText text 1900
expect SpinText text SPIN
expect TipText text "hold for auto"
expect Line19 interactable true
expect Line20 interactable false
click LinesPlus
click LinesPlus
click LinesPlus
click LinesPlus
click LinesPlus
click LinesPlus
click LinesPlus
expect LinesText text 25
expect LinesPlus interactable false
expect Line25 interactable true
expect TotalBetText text 2500

# a tap: one spin, combination 1 lights line 4
click SpinButton
wait 1
click SpinButton
wait 2.3
expect Frame0 active true
expect Frame1 active false
expect Canvas/Machine/Reels/Reel0/Cell0/Icon2 active true

# held two seconds: auto spin
pointer-down SpinButton
wait 1.9
expect SpinText text SPIN
wait 0.1
expect SpinText text AUTOSPIN
expect TipText text "click to stop"
pointer-up SpinButton
expect SpinText text AUTOSPIN

# the second auto spin lands on combination 0: the big win shows and the loop waits
wait 6.6
expect BigWin active true
expect Frame7 active true
dump $work/waiting.json

# a press stops auto spin; with no spin running a tap still spins
pointer-down SpinButton
pointer-up SpinButton
expect SpinText text SPIN
expect TipText text "hold for auto"
click SpinButton
wait 3.3
expect BigWin active false
expect Frame0 active true
# the fourth spin fills the level bar
expect LevelUp active true
dump $work/after.json
SCRIPT
code=$?
[ "$code" -eq 0 ] || fail "showcase script exited $code: $(cat "$work/err")"

# What plays is in the dump: the highlighted pay line, the level and the controller's flags.
holds "$work/waiting.json" '"state": "Highlighted"'
holds "$work/waiting.json" '"lastTrigger": "reels_end"'
holds "$work/waiting.json" '"_currentWinningCombination": 0'
holds "$work/waiting.json" '"_autoSpin": true'
holds "$work/after.json" '"_currentWinningCombination": 1'
holds "$work/after.json" '"_spinning": false'
holds "$work/after.json" '"_autoSpin": false'
holds "$work/after.json" '"_currentLevelPercentage": 0.0'

# The showcase keeps no game data.
[ ! -e "$work/d/prefs.json" ] || fail "the showcase wrote prefs.json"

# An unknown path still names its line.
printf 'click Nowhere\n' | timeout 30 "$berrimax" --headless --scene showcase --data-dir "$work/d" --script - \
  >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "an unknown path did not exit 2"
holds "$work/err" "<stdin>:1:"

[ "$failures" -eq 0 ] && echo "showcase: all checks passed"
exit $((failures > 0))
