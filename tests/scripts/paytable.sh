#!/usr/bin/env bash
# The pay-table screen from outside: opened from the help button of each mode, it names the
# mode, its line pays, its bonuses and its exact return, in the dump and in a screenshot, and
# the back key closes it. The coupons for the VIP and VVIP tables come from seed 3's first
# race run to its end (as in game_race.sh: UP, UP, DOWN, DOWN, then a draw).
# Usage: paytable.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"

PAYTABLE=Canvas/PaytablePanel
VIP_HELP=Canvas/VipMainPanel/VipSpinPanel/HelpButton

holds() {  # holds FILE TEXT
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2'"
}

# A PNG of the full design size: its header names 1080 x 1920.
is_screenshot() {  # is_screenshot FILE
  [ -s "$1" ] || {
    fail "no screenshot at $1"
    return
  }
  local header
  header=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$1 is not a PNG"
  [ "${header:32:16}" = 0000043800000780 ] || fail "$1 is not 1080 x 1920"
}

session "the normal table, and the back key closes it" 1 "$work/normal" --dump - \
  --screenshot "$work/normal.png" <<SCRIPT
${LOGIN_AS_GUEST}
expect $PAYTABLE active false
click $MAIN/SpinPanel/HelpButton
expect $PAYTABLE active true
expect $PAYTABLE/TitleLabel text "NORMAL PAY TABLE"
expect $PAYTABLE/Rows/Row0/PayLabel text "x3 pays 2 x BET"
expect $PAYTABLE/Rows/Row4/PayLabel text "x3 pays 1 x BET"
expect $PAYTABLE/Bonuses/Bonus2/PayLabel text "+3 x BET"
expect $PAYTABLE/ReturnLabel text "Return: 40.92 % of coins staked"
expect $PAYTABLE/HitLabel text "Hit frequency: 28.14 % of spins"
screenshot $work/normal_open.png
key back
expect $PAYTABLE active false
expect $MAIN/SpinPanel/SpinButton interactable true
# Opened again for the dump and the screenshot of the last frame.
click $MAIN/SpinPanel/HelpButton
SCRIPT
cp "$work/out" "$work/normal.json"
holds "$work/normal.json" '"shownMode": "NORMAL"'
holds "$work/normal.json" '"text": "Return: 40.92 % of coins staked"'
holds "$work/normal.json" '"text": "Hit frequency: 28.14 % of spins"'
holds "$work/normal.json" '"path": "Canvas/PaytablePanel/Rows/Row4/PayLabel"'
is_screenshot "$work/normal_open.png"
is_screenshot "$work/normal.png"

session "the VIP and VVIP tables" 3 "$work/coupons" --dump "$work/vvip.json" <<SCRIPT
${LOGIN_AS_GUEST}
$RACE_FOR_COUPONS
expect $VIPS text 1
expect $VVIPS text 1

click $MAIN/SpinPanel/VipSlotButton
click EnterVIPButton
expect $MAIN/SpinPanel/HelpButton active false
click $VIP_HELP
expect $PAYTABLE/TitleLabel text "VIP PAY TABLE"
expect $PAYTABLE/StakeNoteLabel text "Paid in coins: a BET is 8 coins per coupon staked"
expect $PAYTABLE/Rows/Row0/PayLabel text "x3 pays 6 x BET = 48 coins a coupon"
expect $PAYTABLE/Rows/Row3/PayLabel text "x3 pays 0, counts for the bonuses"
expect $PAYTABLE/Rows/Row4 active false
expect $PAYTABLE/Bonuses/Bonus0/PayLabel text "+2 x BET = 16 coins a coupon"
expect $PAYTABLE/ReturnLabel text "Return: 12.49 coins per coupon"
expect $PAYTABLE/HitLabel text "Hit frequency: 41.01 % of spins"
screenshot $work/vip.png
click $PAYTABLE/CloseButton
expect $PAYTABLE active false

click Canvas/VipMainPanel/VipSpinPanel/HomeButton
click $MAIN/SpinPanel/VipSlotButton
click EnterVVIPButton
click $VIP_HELP
expect $PAYTABLE/TitleLabel text "VVIP PAY TABLE"
expect $PAYTABLE/Rows/Row2/PayLabel text "x3 pays 2 x BET = 16 coins a coupon"
expect $PAYTABLE/Rows/Row3 active false
expect $PAYTABLE/ReturnLabel text "Return: 29.96 coins per coupon"
expect $PAYTABLE/HitLabel text "Hit frequency: 62.90 % of spins"
screenshot $work/vvip.png
SCRIPT
holds "$work/vvip.json" '"shownMode": "VVIP"'
holds "$work/vvip.json" '"text": "Return: 29.96 coins per coupon"'
is_screenshot "$work/vip.png"
is_screenshot "$work/vvip.png"

finish
