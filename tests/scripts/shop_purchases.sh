#!/usr/bin/env bash
# The shop's purchases from outside, through the desktop store's payment sheet: a coin pack
# bought and credited, a purchase cancelled, a store that fails to start, remove-ads bought (the banner never comes back,
# also after a restart), a replayed receipt refused, and a purchase whose validation cannot
# reach the back-end left pending and credited at the next start.
# Usage: shop_purchases.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/shop.bash"

# --- a coin pack: toast, wallet, event ---
session "a coin pack is bought and credited" 1 "$work/coins" <<SCRIPT
${LOGIN_AS_GUEST}
${OPEN_SHOP}
expect $SHOP/Coin1Cell/PriceLabel text \$0.99
click $SHOP/Coin1Cell
frames 2
expect PaymentSheet active true
expect PaymentPrice text \$0.99
click PaymentBuyButton
frames 3
expect $TOAST text You received 5000coins.
wait 1
expect $COINS text 6000
SCRIPT
expect_event "$work/coins" IAP_buy_success '"value":"com.vantrel.berrimax.coin1"'

# --- cancelled: nothing bought, the notice gone, the reason reported ---
session "a cancelled purchase buys nothing" 1 "$work/coins" <<SCRIPT
${RESUME_SIGNED_IN}
${OPEN_SHOP}
click $SHOP/Coin2Cell
frames 2
expect InformPanel active true
click PaymentCancelButton
frames 3
expect InformPanel active false
wait 1
expect $COINS text 6000
SCRIPT
expect_event "$work/coins" IAP_buy_fail '"value":"UserCancelled"'

# --- a store that fails to start: every sale is refused with the player told why ---
echo '{"store": {"failInitialization": "PurchasingUnavailable"}}' >"$work/no-store.json"
session "a store that cannot start refuses every sale" 1 "$work/no-store" --settings "$work/no-store.json" <<SCRIPT
${LOGIN_AS_GUEST}
${OPEN_SHOP}
expect $SHOP/Coin1Cell/PriceLabel text ""
click $SHOP/Coin1Cell
frames 2
expect $TOAST text Fail to iap initialize. Please try later...
SCRIPT
grep -q 'In-App Purchasing initialize failed: PurchasingUnavailable' "$work/out" "$work/err" ||
  fail "the failed start was not logged"

# --- remove-ads: the banner goes, and stays gone after a restart ---
session "remove-ads is bought and the banner goes" 2 "$work/noads" <<SCRIPT
${LOGIN_AS_GUEST}
wait 1
expect BannerAd active true
${OPEN_SHOP}
expect BannerAd active false
click $SHOP/RemoveAdsCell
frames 2
click PaymentBuyButton
frames 3
click $SHOP/CloseButton
frames 2
expect IapPanel active false
expect BannerAd active false
SCRIPT
session "after a restart the banner stays away, also around the shop" 2 "$work/noads" <<SCRIPT
frames 3
expect BannerAd active false
${RESUME_SIGNED_IN}
wait 2
expect BannerAd active false
${OPEN_SHOP}
click $SHOP/CloseButton
frames 2
expect BannerAd active false
SCRIPT

# --- a replay: the store hands a receipt already credited once more; the back-end refuses ---
# A tampered client puts the coin pack's receipt, credited in the first session, back among
# the store's unconsumed purchases.
ledger=$work/coins/store/purchases.json
python3 - "$ledger" <<'PY'
import json, sys
path = sys.argv[1]
ledger = json.load(open(path))
coin = next(r for r in ledger["owned"] if r["productId"] == "com.vantrel.berrimax.coin1")
ledger["pending"].append(coin)
json.dump(ledger, open(path, "w"))
PY
session "a replayed receipt is refused and credits nothing" 1 "$work/coins" <<SCRIPT
${RESUME_SIGNED_IN}
wait 2
expect $COINS text 6000
SCRIPT
grep -q 'refused by the back-end\|credited before' "$work/out" "$work/err" || fail "the replay was not refused"
pending_count "$ledger" 0 || fail "the refused replay is still pending"

# --- the back-end unreachable during a purchase: pending, then credited at the next start ---
start_server
start_receipt_dropping_proxy "$server_port"
echo "{\"backend\": {\"url\": \"http://127.0.0.1:$proxy_port\", \"timeoutSeconds\": 2}}" >"$work/through-proxy.json"
echo "{\"backend\": {\"url\": \"http://127.0.0.1:$server_port\"}}" >"$work/direct.json"
session "an unanswered validation leaves the purchase pending" 4 "$work/pending" --settings "$work/through-proxy.json" <<SCRIPT
${LOGIN_AS_GUEST}
${OPEN_SHOP}
click $SHOP/Coin1Cell
frames 2
click PaymentBuyButton
frames 3
expect $TOAST text Could not reach the game server. Your purchase will be credited later.
wait 1
expect $COINS text 1000
SCRIPT
pending_count "$work/pending/store/purchases.json" 1 || fail "the unvalidated purchase is not pending"
session "the pending purchase is credited at the next start" 4 "$work/pending" --settings "$work/direct.json" <<SCRIPT
${RESUME_SIGNED_IN}
wait 2
expect $TOAST text You received 5000coins.
expect $COINS text 6000
SCRIPT
# (Credited in the first frames, before analytics is usable: its event is not sent.)
pending_count "$work/pending/store/purchases.json" 0 || fail "the credited purchase is still pending"

finish
