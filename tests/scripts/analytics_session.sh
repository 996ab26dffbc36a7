#!/usr/bin/env bash
# A played session leaves its analytics events in the events file, in order, with their
# parameters: spin, win, hold; spin, win, race, hold in the race; then a second run reports
# the start of a counted run with the totals.
# Usage: analytics_session.sh BERRIMAX_BINARY SOURCE_DIR
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/session.txt" <<'SCRIPT'
# a new player, once analytics is ready: the sign-in is reported too
wait 1
click GuestLoginButton
wait 0.2
type NicknameField Player
click CreateNickButton
wait 0.5
click Canvas/MainPanel/SpinPanel/SpinButton
wait 4
expect Canvas/MainPanel/BettingPanel active true
click Canvas/MainPanel/BettingPanel/HoldButton
wait 1
click Canvas/MainPanel/SpinPanel/SpinButton
wait 4
expect Canvas/MainPanel/BettingPanel active true
click Canvas/MainPanel/BettingPanel/RaceButton
wait 1.5
click Canvas/RacePanel/UpDownRoot/UpButton
wait 1
expect Canvas/RacePanel/ResultLeftLabel text WIN
click Canvas/RacePanel/RaceHoldRoot/RaceHoldButton
wait 1
SCRIPT

# Which seed plays this story depends on the draws; find one rather than pin it.
found=""
for seed in $(seq 1 400); do
  rm -rf "$work/data"
  if "$game" --headless --quiet --seed "$seed" --data-dir "$work/data" --script "$work/session.txt" >/dev/null 2>&1; then
    found=$seed
    break
  fi
done
[ -n "$found" ] || { echo "no seed in 1..400 plays win-hold-win-race-win"; exit 1; }

events="$work/data/analytics_events.jsonl"
names=$(grep -o '"name":"[A-Z_a-z0-9]*","params"' "$events" | sed 's/"name":"\([^"]*\)".*/\1/' | tr '\n' ' ')
expected="SESSION_FIRST_START LOGIN_try_guest LOGIN_success_guest_pre LOGIN_success_guest_post LOGIN_try_nickname LOGIN_success_nickname GAME_spin_normal GAME_hold_main GAME_spin_normal GAME_race_start GAME_hold_0 "
if [ "$names" != "$expected" ]; then
  echo "seed $found: events were: $names"
  echo "expected:              $expected"
  exit 1
fi

# The second run of the same player is a counted start with the totals, in this order.
"$game" --headless --quiet --seed "$found" --data-dir "$work/data" --script - >/dev/null 2>&1 <<< 'wait 1'
start=$(grep '"name":"SESSION_START"' "$events" || true)
params=$(echo "$start" | grep -o '"name":"[a-z_]*","kind":"int"' | sed 's/"name":"\([^"]*\)".*/\1/' | tr '\n' ' ')
if [ "$params" != "coin session race_win spin_count " ]; then
  echo "SESSION_START parameters were: '$params' in: $start"
  exit 1
fi
