#!/usr/bin/env bash
# When the server cannot serve: under maintenance, over its rate limit, or not there at all.
# Each shows the server's (or the game's) own words on the login screen, and the run goes on
# to its end: nothing freezes, nothing crashes.
# Usage: account_faults.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/account.bash" "$@"

# A player with a kept session, before the trouble.
start_server fine
session "a player signs in while all is well" 3 "$work/kept" --settings "$work/fine.settings.json" <<SCRIPT
${LOGIN_AS_GUEST}
SCRIPT
stop_server fine

start_server down '.faults.maintenance = true | .faults.maintenanceMessage = "The server is under maintenance."'
session "maintenance: the kept session is refused quietly, a guest login shows why" 3 "$work/kept" \
  --settings "$work/down.settings.json" <<SCRIPT
frames 2
expect $LOGIN active true
expect $LOGIN/LoginButtonsRoot active true
click $GUEST
frames 2
expect $TOAST text "The server is under maintenance."
expect $LOGIN/LoginButtonsRoot active true
expect $LOGIN/NickNameRoot active false
wait 3
click $GUEST
frames 2
expect $TOAST text "The server is under maintenance."
SCRIPT

# One signed-in request a minute per account: the check passes and the creation is turned
# away (silently, the entry stays); the next check is turned away with the server's words.
start_server busy '.faults.rateLimitPerMinute = 1'
session "rate limit: the server's words, and the nickname entry stays" 3 "$work/busy" \
  --settings "$work/busy.settings.json" <<SCRIPT
frames 2
click $GUEST
frames 3
type $NICK_FIELD Player
click $CREATE_NICK
frames 3
expect $LOGIN/NickNameRoot active true
click $CREATE_NICK
frames 3
expect $TOAST text "Too many requests. Please try again in a minute."
expect $LOGIN/NickNameRoot active true
SCRIPT

# A port where nothing listens: the one the busy server had, after it stopped.
stop_server busy
echo "{\"backend\": {\"url\": \"$url\", \"timeoutSeconds\": 2}}" >"$work/dead.settings.json"
session "no server: the game says it cannot reach it and stays usable" 3 "$work/dead" \
  --settings "$work/dead.settings.json" <<SCRIPT
frames 2
expect $LOGIN/LoginButtonsRoot active true
click $GUEST
frames 2
expect $TOAST text "Could not reach the game server."
click $GOOGLE
frames 1
type $CHOOSER/SignInEmailField ann@example.com
click $CHOOSER/SignInButton
frames 3
expect $TOAST text "Could not reach the game server."
expect $LOGIN/LoginButtonsRoot active true
SCRIPT
finish
