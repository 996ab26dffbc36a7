#!/usr/bin/env bash
# Draws the pictures of docs/ with the game itself, headless, each from a fresh data
# directory: the main screen on five screen shapes, and the win, the race, a big win, a race
# run to its end and the review dialog.
# Usage: docs/screenshots/make.sh [BERRIMAX]   (default build/berrimax)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# The scripted sessions' helpers: a scratch home and data folder, the object paths, the
# guest sign-in and the race that survives all five cards with seed 3.
source "$here/../../tests/scripts/lib/session.bash" "${1:-build/berrimax}"
export SDL_VIDEODRIVER=dummy
RACE_TO_THE_END=${RACE_FOR_COUPONS%$'wait 2\n'}

# shot NAME SIZE SEED DATA_DIR: signs in, runs the script on standard input, then draws NAME.png.
shot() {
  local login=$LOGIN_AS_GUEST
  [ -d "$work/$4" ] && login=$SIGNED_IN_AGAIN
  mkdir -p "$work/$4"
  { printf '%s' "$login"; cat; } |
    "$berrimax" --headless --quiet --seed "$3" --size "$2" --data-dir "$work/$4" --script - \
      --screenshot "$here/$1.png"
  echo "docs/screenshots/$1.png"
}

for size in 1080x1920 1080x2340 1080x2400 1440x3200 1536x2048; do
  shot "shape-$size" "$size" 3 "shape-$size" <<SCRIPT
click $SPIN
wait 4
click HoldButton
wait 1
SCRIPT
done

shot main 1080x1920 3 main <<SCRIPT
frames 2
SCRIPT

shot win 1080x1920 3 win <<SCRIPT
click $SPIN
wait 4
SCRIPT
cp "$here/win.png" "$here/../screenshot.png"

shot race 1080x1920 3 race <<SCRIPT
click $SPIN
wait 4
click RaceButton
wait 1.5
click UpButton
wait 1
SCRIPT

shot race-won 1080x1920 3 coupons <<SCRIPT
$RACE_TO_THE_END
wait 1.4
SCRIPT

# The coupons of that race, spent in the VIP slot: twelve times the stake, a big win.
shot big-win 1080x1920 3 coupons <<SCRIPT
click Canvas/MainPanel/SpinPanel/VipSlotButton
click EnterVIPButton
click Canvas/VipMainPanel/VipSpinPanel/SpinButton
wait 5
SCRIPT

# Auto-spin with the race skipped: the first HOLD after 20 spins asks for a review.
shot review 1080x1920 3 review <<SCRIPT
click Canvas/MainPanel/SpinPanel/AutoButton
toggle Canvas/MainPanel/SpinPanel/IgnoreRaceToggle on
click $SPIN
wait 200
click ReviewStar4
SCRIPT
