#!/usr/bin/env bash
# Scripted races from outside, on the win of seed 3's first spin (16 coins): the face-down
# cards of that race are, in order, above, above, below, below and equal to the middle face,
# so UP, UP, DOWN, DOWN win and the fifth card draws. Sessions: a race lost on a wrong
# guess, a race held after a win, a race run to its end with its coupons.
# Usage: game_race.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"

# The spin, the RACE choice, and the first card brought forward (about a second).
open_race="click $SPIN
wait 4
click RaceButton
wait 1.5
expect $RACE active true
expect $RACE/ScoreLabel text 16
expect UpDownRoot active true
expect RaceHoldRoot active false"

session "a right guess doubles the pot, a wrong one loses it" 3 "$work/lost" <<SCRIPT
${LOGIN_AS_GUEST}
$open_race
click UpButton
expect UpDownRoot active false
wait 1
expect ResultLeftLabel text WIN
expect ResultRightLabel text WIN
expect $RACE/ScoreLabel text 32
expect RaceHoldRoot active true
click RaceNextButton
wait 1.5
expect ResultLeftLabel active false
expect UpDownRoot active true
# The second card is above the middle face too: DOWN loses.
click DownButton
wait 0.5
expect ResultLeftLabel text LOSE
expect ResultRightLabel text LOSE
expect $RACE/ScoreLabel text 0
expect RaceHoldRoot active false
wait 1.5
expect $RACE active false
expect $COINS text 992
expect $MAIN/RewardLabel text ""
expect $SPIN interactable true
SCRIPT

session "HOLD after a won guess banks the pot" 3 "$work/held" <<SCRIPT
${LOGIN_AS_GUEST}
$open_race
click UpButton
wait 1
expect $RACE/ScoreLabel text 32
click RaceHoldButton
wait 1
expect $RACE active false
expect $COINS text 1024
expect $SPIN interactable true
SCRIPT

session "the fourth card pays a VIP coupon, the fifth a VVIP coupon and the pot" 3 "$work/full" <<SCRIPT
${LOGIN_AS_GUEST}
$open_race
click UpButton
wait 1
click RaceNextButton
wait 1.5
click UpButton
wait 1
expect $RACE/ScoreLabel text 64
click RaceNextButton
wait 1.5
click DownButton
wait 1
expect $RACE/ScoreLabel text 128
expect $VIPS text 0
click RaceNextButton
wait 1.5
click DownButton
wait 1
expect ResultLeftLabel text WIN
expect $RACE/ScoreLabel text 256
expect $VIPS text 1
click RaceNextButton
wait 1.5
# The middle face itself: a draw, which survives the last card.
click UpButton
wait 0.5
expect ResultLeftLabel text DRAW
# The race's banner says what else was won besides the pot.
expect Canvas/BigWin/Banner/Title text "RACE WON"
expect Canvas/BigWin/Banner/Prize text "+1 VIP  +1 VVIP coupon"
wait 1.5
expect $RACE active false
expect $VVIPS text 1
expect $COINS text 1248
expect $SPIN interactable true
SCRIPT

# A quick second tap where RACE was lands on DOWN, which has only just appeared there: it is
# ignored, and a press a moment later guesses. The same after RACE on the table.
session "a button that has just appeared ignores a press for a moment" 3 "$work/double" <<SCRIPT
${LOGIN_AS_GUEST}
click $SPIN
wait 4
click RaceButton
wait 1.05
expect DownButton active true
click DownButton
expect UpDownRoot active true
expect ResultLeftLabel active false
wait 0.5
click UpButton
expect UpDownRoot active false
wait 1
click RaceNextButton
wait 1.05
click UpButton
expect UpDownRoot active true
SCRIPT

finish
