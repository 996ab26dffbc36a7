#!/usr/bin/env bash
# Google accounts from outside, embedded and against a berrimax-server on loopback:
#   - a new Google account signs in through the chooser and takes a nickname; its next run
#     plays, and the wallet goes to its cloud row; on another device (embedded: after the
#     game's data but the back-end's was lost) a Google sign-in brings the wallet back;
#   - a guest links a Google account from the settings panel; another player who tries the
#     same Google account is told it belongs to someone else.
# Usage: account_google.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/account.bash" "$@"

HOME_BUTTON=$MAIN/SpinPanel/HomeButton

# sign_in_as EMAIL: the Google button and the chooser's e-mail field.
sign_in_as() {
  echo "click $GOOGLE
frames 1
expect SignInChooser active true
type $CHOOSER/SignInEmailField $1
click $CHOOSER/SignInButton
frames 3"
}

restore() {
  local mode=$1 settings=$work/$1.settings.json phone=$work/$1-phone tablet=$work/$1-tablet
  session "$mode: a new Google account signs in and takes a nickname" 3 "$phone" --settings "$settings" <<SCRIPT
frames 2
$(sign_in_as ann@example.com)
expect $LOGIN/NickNameRoot active true
type $NICK_FIELD Annie
click $CREATE_NICK
frames 2
expect $LOGIN active false
SCRIPT
  session "$mode: its next run plays, and the wallet goes to the cloud row" 3 "$phone" --settings "$settings" \
    --dump "$work/$mode-played.json" <<SCRIPT
${SIGNED_IN_AGAIN}
click $SPIN
wait 4
click $MAIN/BettingPanel/HoldButton
wait 2
SCRIPT
  local coins
  coins=$(dump_texts "$work/$mode-played.json" | grep -P '^Canvas/MainPanel/TopBar/CoinLabel\t' | cut -f2)
  [ -n "$coins" ] && [ "$coins" != 1000 ] && [ "$coins" != 992 ] || fail "$mode: the spin left $coins coins"

  if [ "$mode" = embedded ]; then
    # The game's own data is gone (prefs and session); the device's back-end kept the row.
    cp -r "$phone" "$tablet"
    rm -f "$tablet/prefs.json" "$tablet/backend/session.json"
    local choose="click $GOOGLE
frames 1
expect $CHOOSER/SignInAccount1/Label text ann@example.com
click $CHOOSER/SignInAccount1
frames 3"
  else
    local choose
    choose=$(sign_in_as ann@example.com)
  fi
  session "$mode: a Google sign-in elsewhere brings the wallet back" 5 "$tablet" --settings "$settings" <<SCRIPT
frames 2
expect $COINS text 1000
$choose
expect $LOGIN active false
wait 1
expect $COINS text $coins
SCRIPT
}

link() {
  local mode=$1 settings=$work/$1.settings.json first=$work/$1-guest second=$work/$1-other
  session "$mode: a guest links a Google account in the settings" 3 "$first" --settings "$settings" <<SCRIPT
${LOGIN_AS_GUEST/Player/Guesty}
click $HOME_BUTTON
expect $SETTINGS/AccountLabel text "Account: (Guest Login)"
expect $SETTINGS/ConnectButton active true
click $SETTINGS/ConnectButton
frames 1
type $CHOOSER/SignInEmailField bob@example.com
click $CHOOSER/SignInButton
frames 3
expect $TOAST text "Account successfully connected."
expect $SETTINGS/ConnectButton active false
expect $SETTINGS/AccountLabel text "Account: bob@example.com"
key back
click $HOME_BUTTON
expect $SETTINGS/AccountLabel text "Account: bob@example.com"
SCRIPT
  if [ "$mode" = embedded ]; then
    cp -r "$first" "$second"
    rm -f "$second/backend/guest_id" "$second/backend/session.json"
  fi
  session "$mode: the same Google account for another player is refused" 4 "$second" --settings "$settings" <<SCRIPT
${LOGIN_AS_GUEST/Player/Other}
click $HOME_BUTTON
click $SETTINGS/ConnectButton
frames 1
type $CHOOSER/SignInEmailField bob@example.com
click $CHOOSER/SignInButton
frames 3
expect $TOAST text "This Google account is already linked to another game account."
expect $SETTINGS/ConnectButton active true
expect $SETTINGS/AccountLabel text "Account: (Guest Login)"
SCRIPT
}

embedded_settings embedded
restore embedded
link embedded
start_server server
restore server
link server
finish
