# Helpers for the scripted game sessions in tests/scripts/game_*.sh. Each session is one
# headless run of the game with a script on standard input, as a person checking the game
# from outside would drive it. Sourced with the test's own arguments:
#   source "$(dirname "$0")/lib/session.bash" "$@"     # $1 = berrimax, $2 = source dir
berrimax=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Keep the user's own files and sound device out of it.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export SDL_AUDIODRIVER=dummy
failures=0
sessions=0

# Object paths of the main screen, for the scripts (their here-documents expand them).
MAIN=Canvas/MainPanel
COINS=$MAIN/TopBar/CoinLabel VIPS=$MAIN/TopBar/VipLabel VVIPS=$MAIN/TopBar/VvipLabel
SPIN=$MAIN/SpinPanel/SpinButton BET=$MAIN/BetRow/BetLabel BET_PLUS=$MAIN/BetRow/BetPlusButton
RACE=Canvas/RacePanel

# The game opens on the login screen. A new player signs in as a guest and takes a nickname;
# a player whose session was kept (a data directory used before) is signed in silently, and
# then these presses find the login screen gone and do nothing. Put it first in a session
# that plays the main screen. A quick player: it is over in six frames, before the analytics
# check stores the run's count (a draw of the random source), so the seeds below play the
# same spins as without it.
LOGIN_AS_GUEST="frames 2
click GuestLoginButton
frames 2
type NicknameField Player
click CreateNickButton
frames 2
expect LoginPanel active false
"

# With seed 3 on a fresh wallet the first spin wins, and these guesses survive all five race
# cards: one VIP and one VVIP coupon are paid, and the pot.
RACE_FOR_COUPONS="click $SPIN
wait 4
click RaceButton
wait 1.5
click UpButton
wait 1
click RaceNextButton
wait 1.5
click UpButton
wait 1
click RaceNextButton
wait 1.5
click DownButton
wait 1
click RaceNextButton
wait 1.5
click DownButton
wait 1
click RaceNextButton
wait 1.5
click UpButton
wait 2
"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# session NAME SEED DATA_DIR [OPTIONS...] <<SCRIPT
# Runs the script read from standard input; any exit but 0 is a failure named NAME, with the
# game's message. The script is kept as $script, for a session that replays it. A data directory kept between sessions carries
# the wallet from one to the next, as a player's does.
session() {
  local name=$1 seed=$2 data=$3
  shift 3
  sessions=$((sessions + 1))
  script=$work/script$sessions.txt
  cat >"$script"
  if timeout 120 "$berrimax" --headless --seed "$seed" --data-dir "$data" --script "$script" "$@" \
    >"$work/out" 2>"$work/err"; then
    echo "ok: $name"
  else
    fail "$name: $(grep 'berrimax:' "$work/err" || tail -3 "$work/err")"
  fi
}

# Ends the test: exit 1 when any session failed.
finish() {
  [ "$failures" -eq 0 ] && echo "all sessions passed"
  exit $((failures > 0))
}
