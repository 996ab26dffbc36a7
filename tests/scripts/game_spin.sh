#!/usr/bin/env bash
# Scripted sessions of the slot machine from outside: a winning spin held into the wallet, a
# spin refused for too few coins with its dialog, and the same session giving the same result.
# The seeds were found by trying: with seed 3 the first spin matches the middle row (a win of
# 16 at the bet of 8); with seed 4 the first seven spins all lose.
# Usage: game_spin.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"

session "a win is held into the wallet" 3 "$work/held" --dump "$work/held.json" <<SCRIPT
${LOGIN_AS_GUEST}
expect $COINS text 1000
expect $BET text "<size=20>BET </size> 8"
expect $SPIN interactable true
click $SPIN
# The stake leaves at once; the controls wait for the reels.
expect $COINS text 992
wait 1
expect $SPIN interactable false
expect $MAIN/BettingPanel active false
wait 3
expect $MAIN/BettingPanel active true
expect $MAIN/SpinPanel active false
expect $MAIN/RewardLabel text 16
expect LineMatchCountLabel text "1 Line Match"
expect HoldButton interactable true
click HoldButton
wait 1
expect $MAIN/BettingPanel active false
expect $COINS text 1008
expect $MAIN/RewardLabel text ""
expect $SPIN interactable true
SCRIPT

session "the same seed and script, again" 3 "$work/again" --dump "$work/again.json" <"$script"
cmp -s "$work/held.json" "$work/again.json" || fail "two runs of one seed and script dumped different scenes"

session "a spin with too few coins is refused" 4 "$work/refused" <<SCRIPT
${LOGIN_AS_GUEST}
# Up the ladder to 128, the top for a new player (a quarter of 1000).
click $BET_PLUS
click $BET_PLUS
click $BET_PLUS
click $BET_PLUS
expect $BET text "<size=20>BET </size> 128"
expect $BET_PLUS interactable false
# Seven lost spins leave 104 coins, less than the bet.
click $SPIN
wait 4
click $SPIN
wait 4
click $SPIN
wait 4
click $SPIN
wait 4
click $SPIN
wait 4
click $SPIN
wait 4
click $SPIN
wait 4
expect $COINS text 104
click $SPIN
wait 0.5
expect $COINS text 104
expect AlertView active true
expect Canvas/AlertView/TitleText text "Not enough coin. Do you want buy or free charge coins?"
expect $SPIN interactable true
click ConfirmCancelButton
expect AlertView active false
expect IapPanel active false
# Asked again, the player takes the way to the shop.
click $SPIN
expect AlertView active true
click ConfirmOkButton
expect AlertView active false
expect IapPanel active true
expect $COINS text 104
SCRIPT

finish
