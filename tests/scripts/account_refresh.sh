#!/usr/bin/env bash
# The access-token refresh rule against a berrimax-server whose tokens expire quickly. There
# every request takes 1.1 s and an access token lives 2 s, so a Google player's first cloud
# row read of a run meets an expired token:
#   - with a refresh token that still lives, the game renews its session and plays on;
#   - with one that lived 3 s, the refresh is refused and the login screen comes back.
# Neither freezes the game: the run goes on to its end.
# Usage: account_refresh.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/account.bash" "$@"

# A Google account with a nickname, made while the server is quick.
start_server quick
session "a Google player takes a nickname" 3 "$work/made" --settings "$work/quick.settings.json" <<SCRIPT
frames 2
click $GOOGLE
frames 1
type $CHOOSER/SignInEmailField cleo@example.com
click $CHOOSER/SignInButton
frames 3
type $NICK_FIELD Cleo
click $CREATE_NICK
frames 2
expect $LOGIN active false
SCRIPT
stop_server quick

slow='.faults.latencyMilliseconds = 1100 | .tokens.accessLifetimeSeconds = 2'
for case in live dead; do
  if [ $case = live ]; then
    filter=$slow back=false
  else
    filter="$slow | .tokens.refreshLifetimeSeconds = 3" back=true
  fi
  cp "$work/quick.db" "$work/$case.db"
  cp -r "$work/made" "$work/$case-device"
  start_server $case "$filter"
  # The kept session signs in; the spin's stake is the run's first cloud row write.
  session "$case refresh token: a spin meets an expired access token" 3 "$work/$case-device" \
    --settings "$work/$case.settings.json" <<SCRIPT
frames 3
expect $LOGIN active false
click $SPIN
wait 4
frames 3
expect $LOGIN active $back
SCRIPT
  cp "$work/err" "$work/$case.game.log"
  stop_server $case
  # One for the silent login, then one each time calls met an expired token (each request took
  # the server's 1.1 s, a token lives 2 s); a refused one ends them.
  refreshes=$(grep -cE 'POST /v1/auth/refresh [0-9]+ 1[0-9]{3}\.' "$work/$case.server.log")
  [ "$refreshes" -ge 2 ] || fail "$case: $refreshes token refreshes reached the server"
done

grep -q '로그인 화면으로 돌아갑니다' "$work/live.game.log" && fail "live: the game logged its way back to the login screen"
grep -q '로그인 화면으로 돌아갑니다' "$work/dead.game.log" || fail "dead: the game did not log its way back to the login screen"
finish
