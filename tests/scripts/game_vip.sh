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
${SIGNED_IN_AGAIN}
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
# Twelve times the stake is a big win: the win counted up slowly, then its banner.
expect Canvas/BigWin/Banner active false
wait 1
expect $MAIN/RewardLabel text 96
expect Canvas/BigWin/Banner active true
expect Canvas/BigWin/Banner/Title text "BIG WIN"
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

# Entering a mode shows that mode's symbols and no win line of the spin before; HOME shows the
# coin slot's symbols again. Read from the scene's dumps: every symbol of the reels, and the
# drawn lines.
board_of() {  # board_of DUMP PREFIX: exit 1 unless every reel symbol is PREFIX* and no line or lit cell is left
  python3 - "$1" "$2" <<'PY'
import json, sys
def walk(o):
    yield o
    for c in o["children"]:
        yield from walk(c)
objects = [x for o in json.load(open(sys.argv[1]))["objects"] for x in walk(o)]
symbols = [x["components"]["SpriteRenderer"]["sprite"] for x in objects
           if x["path"].startswith("SlotMachine/Reels/") and "/Strip/" in x["path"]]
lines = [x["path"] for x in objects if x["path"].startswith("SlotMachine/SlotLines/")]
lit = [x["path"] for x in objects if x["path"].startswith("SlotMachine/Reels/Cell") and "Strip" not in x["path"]
       and x["components"].get("SpriteRenderer", {}).get("sprite") == "cells/match_bg"]
wrong = [s for s in symbols if not s.startswith(sys.argv[2])]
if not symbols or wrong or lines or lit:
    print(f"{sys.argv[1]}: symbols not {sys.argv[2]}: {wrong[:3]}, lines: {lines[:2]}, lit cells: {lit[:2]}")
    sys.exit(1)
PY
}
session "each mode shows its own board, without the last win line" 3 "$work/board" <<SCRIPT
${LOGIN_AS_GUEST}
$RACE_FOR_COUPONS
click $VIP_SLOT
click EnterVIPButton
frames 1
dump $work/vip.json
click Canvas/VipMainPanel/VipSpinPanel/HomeButton
frames 1
dump $work/home.json
SCRIPT
board_of "$work/vip.json" symbols/vip_ || fail "the VIP slot opens on another mode's board"
board_of "$work/home.json" symbols/normal_ || fail "HOME opens on another mode's board"

finish
