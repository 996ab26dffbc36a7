#!/usr/bin/env bash
# A first run as a guest: a nickname too short (the dialog, cancelled, then its random name),
# a second player who picks the first one's name (refused as a duplicate) and then one of
# their own, and the first player's next run, signed in silently by the kept session. Played
# against the embedded back-end and against a berrimax-server on loopback.
# Usage: account_first_run.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/account.bash" "$@"

play() {
  local mode=$1 settings=$work/$1.settings.json first=$work/$1-first second=$work/$1-second

  session "$mode: a new guest, a nickname too short, the random one" 3 "$first" --settings "$settings" \
    --dump "$work/$mode-ranks.json" <<SCRIPT
frames 2
expect $LOGIN/LoginButtonsRoot active true
expect $LOGIN/NickNameRoot active false
click $GUEST
expect $NOTICE text "Connecting..."
frames 2
expect $LOGIN/NickNameRoot active true
type $NICK_FIELD ab
click $CREATE_NICK
expect Canvas/AlertView/TitleText text "The nickname is too short. Do you want create random nickname?"
click Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton
expect $TOAST text "The nickname is too short."
expect $LOGIN/NickNameRoot active true
click $CREATE_NICK
click Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton
frames 3
expect $LOGIN active false
expect $TOAST text "The nickname has been created."
click Canvas/RankButton
frames 3
SCRIPT
  local name
  name=$(dump_texts "$work/$mode-ranks.json" | grep 'ContentView/.*LeftText' | head -1 | cut -f2 | sed 's/^1\.//')
  [[ $name =~ ^guest[0-9]{9}$ ]] || fail "$mode: the random nickname in the ranking was '$name'"

  # Another player: on the server a new device; embedded, a new guest on the same device.
  if [ "$mode" = embedded ]; then
    cp -r "$first" "$second"
    rm -f "$second/backend/guest_id" "$second/backend/session.json"
  fi
  session "$mode: a second player is refused the first one's nickname, then takes another" 4 "$second" \
    --settings "$settings" <<SCRIPT
frames 2
click $GUEST
frames 2
expect $LOGIN/NickNameRoot active true
type $NICK_FIELD $name
click $CREATE_NICK
frames 2
expect $TOAST text "This nickname is already in use."
expect $LOGIN/NickNameRoot active true
type $NICK_FIELD x
click $CREATE_NICK
frames 2
expect $TOAST text "The nickname has been created."
expect $LOGIN active false
SCRIPT

  session "$mode: the next run signs in with the kept session" 3 "$first" --settings "$settings" <<SCRIPT
frames 2
expect $LOGIN active false
expect $LOGIN/LoginButtonsRoot active false
expect $COINS text 1000
SCRIPT
}

embedded_settings embedded
play embedded
start_server server
play server

# The nickname field says why a 21st character does not go in, and Ctrl+A replaces the text.
session "the nickname field tells its limit and selects all" 3 "$work/field" <<SCRIPT
frames 2
click GuestLoginButton
frames 2
type NicknameField abcdefghijklmnopqrst
type NicknameField u
expect NicknameField text abcdefghijklmnopqrst
expect $TOAST text "At most 20 characters."
key select-all
type NicknameField Zed
expect NicknameField text Zed
click CreateNickButton
frames 2
expect LoginPanel active false
SCRIPT

# The first start's log says why no saved login was used, beside its "login fail" line.
"$berrimax" --headless --data-dir "$work/first-log" --script - >"$work/first.out" 2>"$work/first.err" <<<'frames 3'
grep -qx 'login fail' "$work/first.err" || fail "no 'login fail' line: $(cat "$work/first.err")"
grep -q 'the saved login was not used: There is no saved login on this device' "$work/first.err" ||
  fail "the first start does not say why: $(cat "$work/first.err")"
finish
