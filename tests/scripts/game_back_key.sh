#!/usr/bin/env bash
# The back key from outside: nothing while a dialog is up; otherwise it closes the panel
# opened last, and on the bare game screen it opens the settings panel, which the next press
# closes. During a race it does nothing: the race is left with HOLD or its end.
# Usage: game_back_key.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"

session "a dialog holds the back key; panels close last opened first" 3 "$work/panels" <<SCRIPT
${LOGIN_AS_GUEST}
click $MAIN/SpinPanel/VipSlotButton
expect VipSelectPanel active true
# No coupons: the chooser asks about the shop.
click EnterVIPButton
expect AlertView active true
key back
expect AlertView active true
expect VipSelectPanel active true
expect ExitPanel active false
click ConfirmOkButton
expect IapPanel active true
expect VipSelectPanel active true
key back
expect IapPanel active false
expect VipSelectPanel active true
key back
expect VipSelectPanel active false
expect ExitPanel active false
key back
expect ExitPanel active true
key back
expect ExitPanel active false
expect $SPIN interactable true
SCRIPT

session "back during a race never opens the settings panel over it" 3 "$work/race" <<SCRIPT
${LOGIN_AS_GUEST}
click $SPIN
wait 4
click RaceButton
wait 1.5
key back
expect ExitPanel active false
expect $RACE active true
expect UpDownRoot active true
click UpButton
wait 1
key back
expect ExitPanel active false
click RaceHoldButton
wait 1
expect $RACE active false
key back
expect ExitPanel active true
SCRIPT

finish
