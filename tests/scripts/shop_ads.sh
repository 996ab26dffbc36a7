#!/usr/bin/env bash
# The free charges by rewarded ad from outside, on the stepped clock: "Ad not ready yet..."
# while both ads load, an ad watched to the end (100 coins, 1/5), an ad closed early
# (nothing), the VVIP charge used up (1/1, red, a countdown), and the day's reset when the
# server's clock passes local midnight with the shop open.
# Usage: shop_ads.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/shop.bash"

# Ads load in a second and never fail, so every seed sees both slots filled.
echo '{"ads": {"loadSeconds": 1, "loadFailShare": 0, "countdownSeconds": 5}}' >"$work/ads.json"
echo '{"ads": {"loadSeconds": 60, "loadFailShare": 0}}' >"$work/slow-ads.json"

WATCH_TO_THE_END="frames 2
expect VideoAd active true
wait 5.1
expect AdCountdown text Reward earned! Close the ad.
click AdCloseButton
frames 2
"

session "no ad ready while both load" 1 "$work/slow" --settings "$work/slow-ads.json" <<SCRIPT
${LOGIN_AS_GUEST}
${OPEN_SHOP}
click $SHOP/FreeCoinCell
frames 2
expect $TOAST text Ad not ready yet...
expect $SHOP/FreeCoinCell/CountLabel text 0/5
SCRIPT
expect_event "$work/slow" ADS_ReqReward '"name":"ADS_ReqReward"'

session "an ad watched to the end, then one closed early" 1 "$work/ads" --settings "$work/ads.json" <<SCRIPT
${LOGIN_AS_GUEST}
wait 1
${OPEN_SHOP}
expect $SHOP/FreeCoinCell/TimeLabel text FREE
click $SHOP/FreeCoinCell
${WATCH_TO_THE_END}
expect $TOAST text You received 100 coins.
expect Canvas/InformText active true
expect $SHOP/FreeCoinCell/CountLabel text 1/5
wait 1
expect $COINS text 1100
# Early: closed after two of its five seconds, it earns nothing.
click $SHOP/FreeCoinCell
frames 2
expect VideoAd active true
wait 2
click AdCloseButton
frames 2
expect $TOAST text "The ad was closed early: no reward this time."
expect Canvas/InformText active true
wait 4
expect $SHOP/FreeCoinCell/CountLabel text 1/5
expect $COINS text 1100
SCRIPT
expect_event "$work/ads" ADS_rewarded '"value":"CHARGE_COIN"'

session "the VVIP charge is used up at once" 1 "$work/vvip" --settings "$work/ads.json" <<SCRIPT
${LOGIN_AS_GUEST}
wait 1
${OPEN_SHOP}
click $SHOP/FreeVVipCell
${WATCH_TO_THE_END}
expect $TOAST text You received 2 VVIP coupons
expect $SHOP/FreeVVipCell/CountLabel text 1/1
expect $SHOP/FreeVVipCell/AdMark active false
dump $work/vvip.json
wait 2.5
click $SHOP/FreeVVipCell
frames 2
expect $TOAST text Please try again later...
SCRIPT
used_up "$work/vvip.json" FreeVVipCell || fail "the used-up VVIP cell is not red with a countdown"

# The device's clock set one minute before local midnight (a time zone chosen for it): the
# shop stays open across midnight on the stepped clock and starts a new day.
tz=$(minute_before_midnight_zone)
TZ=$tz session "the day is reset across local midnight with the shop open" 1 "$work/midnight" \
  --settings "$work/ads.json" <<SCRIPT
${LOGIN_AS_GUEST}
wait 1
${OPEN_SHOP}
click $SHOP/FreeVVipCell
${WATCH_TO_THE_END}
expect $SHOP/FreeVVipCell/CountLabel text 1/1
dump $work/before-midnight.json
wait 75
expect $SHOP/FreeVVipCell/CountLabel text 0/1
expect $SHOP/FreeVVipCell/TimeLabel text FREE
expect $SHOP/FreeVVipCell/AdMark active true
SCRIPT
used_up "$work/before-midnight.json" FreeVVipCell || fail "before midnight the VVIP cell was not used up"

finish
