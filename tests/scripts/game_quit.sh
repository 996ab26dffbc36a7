#!/usr/bin/env bash
# Closing the game with a win still to be held or raced banks it as HOLD would, and the next
# start finds it in the wallet: a run that ends with the choice shown, one that ends in a race
# after a won card, and one closed from the settings panel's QUIT. Seed 3's first spin wins 16.
# Usage: game_quit.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"

session "the game closes with HOLD / RACE offered" 3 "$work/choice" <<SCRIPT
${LOGIN_AS_GUEST}
click $SPIN
wait 4
expect $MAIN/RewardLabel text 16
expect $COINS text 992
SCRIPT
session "the next start has the win held" 3 "$work/choice" <<SCRIPT
${SIGNED_IN_AGAIN}
expect $COINS text 1008
SCRIPT

session "the game closes in a race after a won card" 3 "$work/race" <<SCRIPT
${LOGIN_AS_GUEST}
click $SPIN
wait 4
click RaceButton
wait 1.5
click UpButton
wait 1
expect $RACE/ScoreLabel text 32
SCRIPT
session "the next start has the pot held" 3 "$work/race" <<SCRIPT
${SIGNED_IN_AGAIN}
expect $COINS text 1024
SCRIPT

session "QUIT in the settings panel with HOLD / RACE offered" 3 "$work/quit" <<SCRIPT
${LOGIN_AS_GUEST}
click $SPIN
wait 4
key back
wait 0.5
click QuitButton
frames 2
SCRIPT
session "the next start has that win held" 3 "$work/quit" <<SCRIPT
${SIGNED_IN_AGAIN}
expect $COINS text 1008
SCRIPT

finish
