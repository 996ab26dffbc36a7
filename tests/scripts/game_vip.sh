#!/usr/bin/env bash
# Scripted sessions of the coupon slots from outside: entry refused without coupons (with the
# way to the shop), then coupons won in a race and spent in the VIP slot, which refuses the
# next spin and leads back to the coin slot. Seed 3's first spin wins 16 coins and its race
# runs to the end with UP, UP, DOWN, DOWN and any guess, paying one VIP and one VVIP coupon;
# in the same data directory, seed 3's first VIP spin then wins 96 coins.
# Usage: game_vip.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
VIP_SLOT=$MAIN/SpinPanel/VipSlotButton
VIP_SPIN=Canvas/VipMainPanel/VipSpinPanel/SpinButton

session "without coupons the coupon slots are refused and offer the shop" 3 "$work/poor" <<SCRIPT
${LOGIN_AS_GUEST}
expect $VIPS text 0
click $VIP_SLOT
expect VipSelectPanel active true
click EnterVIPButton
expect AlertView active true
expect Canvas/AlertView/TitleText text "Not enough vip coupon. Do you want buy or free charge vip coupon?"
expect VipMainPanel active false
click ConfirmCancelButton
expect AlertView active false
expect VipSelectPanel active true
click EnterVVIPButton
expect Canvas/AlertView/TitleText text "Not enough VVIP coupon. Do you want buy or free charge VVIP coupon?"
click ConfirmOkButton
expect IapPanel active true
expect VipMainPanel active false
SCRIPT

session "a race run to its end wins the coupons" 3 "$work/rich" <<SCRIPT
${LOGIN_AS_GUEST}
$RACE_FOR_COUPONS
expect $VIPS text 1
expect $VVIPS text 1
expect $COINS text 1248
SCRIPT

session "a VIP coupon opens the VIP slot, spins once and leads back" 3 "$work/rich" <<SCRIPT
${LOGIN_AS_GUEST}
# The wallet came back from the data directory.
expect $VIPS text 1
click $VIP_SLOT
click EnterVIPButton
expect AlertView active false
expect VipSelectPanel active false
expect VipMainPanel active true
expect Canvas/VipMainPanel/CenterModeLabel text VIP
expect $MAIN/SpinPanel active false
expect $VIP_SPIN interactable true
click $VIP_SPIN
expect $VIPS text 0
wait 4
expect $MAIN/RewardLabel text 96
click HoldButton
wait 1
expect $COINS text 1344
expect $VIP_SPIN interactable true
# No coupon left: the spin is refused, and the dialog's second answer is the coin slot.
click $VIP_SPIN
expect AlertView active true
expect Canvas/AlertView/TitleText text "Not enough vip coupon. Do you want buy or free charge vip coupon?"
click ConfirmCancelButton
expect AlertView active false
expect VipMainPanel active false
expect $MAIN/SpinPanel active true
expect $SPIN interactable true
SCRIPT

finish
