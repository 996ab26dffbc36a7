#!/usr/bin/env bash
# The ranking with two players on one berrimax-server: the one who won is first, the new one
# (the starting 1000) second; each sees their own lines; the pages run 1 to 5 and the later
# ones are empty.
# Usage: account_ranking.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/account.bash" "$@"

start_server ranks
settings=$work/ranks.settings.json

session "the first player wins and holds" 3 "$work/alpha" --settings "$settings" --dump "$work/alpha.json" <<SCRIPT
${LOGIN_AS_GUEST/Player/Alpha}
click $SPIN
wait 4
click $MAIN/BettingPanel/HoldButton
wait 2
SCRIPT
coins=$(dump_texts "$work/alpha.json" | grep -P '^Canvas/MainPanel/TopBar/CoinLabel\t' | cut -f2)
grouped=$(echo "$coins" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')  # 1,008
[ "${coins:-0}" -gt 1000 ] || fail "the first player has $coins coins"

session "the second player opens the ranking and pages through it" 4 "$work/bravo" --settings "$settings" \
  --dump "$work/bravo.json" <<SCRIPT
${LOGIN_AS_GUEST/Player/Bravo}
click Canvas/RankButton
expect $NOTICE text "fetch rank data..."
expect $RANKS/PageRow/PageLabel text "1 / 5"
expect $RANKS/PageRow/LeftPageButton interactable false
expect $RANKS/PageRow/RightPageButton interactable true
frames 3
expect Canvas/InformPanel active false
click $RANKS/PageRow/RightPageButton
frames 3
expect $RANKS/PageRow/PageLabel text "2 / 5"
expect $RANKS/PageRow/LeftPageButton interactable true
click $RANKS/PageRow/RightPageButton
click $RANKS/PageRow/RightPageButton
click $RANKS/PageRow/RightPageButton
expect $RANKS/PageRow/PageLabel text "5 / 5"
expect $RANKS/PageRow/RightPageButton interactable false
click $RANKS/PageRow/LeftPageButton
click $RANKS/PageRow/LeftPageButton
click $RANKS/PageRow/LeftPageButton
click $RANKS/PageRow/LeftPageButton
frames 3
expect $RANKS/PageRow/PageLabel text "1 / 5"
SCRIPT
rows=$(dump_texts "$work/bravo.json" | grep -P '^Canvas/RankPanel/ContentView/' | cut -f2 | paste -sd '|')
[ "$rows" = "1.Alpha|$grouped|2.Bravo|1,000" ] || fail "page 1 read '$rows', not '1.Alpha|$grouped|2.Bravo|1,000'"

# The player's own row is lit, and the page fills the own lines at once.
python3 - "$work/bravo.json" <<'PY' || fail "Bravo's own row is not lit, or another is"
import json, sys
def walk(o):
    yield o
    for c in o["children"]:
        yield from walk(c)
roots = json.load(open(sys.argv[1]))["objects"]
objects = [x for o in roots for x in walk(o)]
texts = {x["path"]: x["components"].get("Label", {}).get("text") for x in objects}
content = next(x for x in objects if x["path"] == "Canvas/RankPanel/ContentView")
lit = {}
for row in content["children"]:
    parts = {c["name"]: c for c in row["children"]}
    lit[parts["LeftText"]["components"]["Label"]["text"]] = parts["Band"]["components"]["Image"]["color"] != [1.0, 1.0, 1.0, 1.0]
ok = lit == {"1.Alpha": False, "2.Bravo": True} and texts["Canvas/RankPanel/MyRankLabel"] == "MY Rank: 2"
if not ok:
    print(lit, texts["Canvas/RankPanel/MyRankLabel"])
sys.exit(0 if ok else 1)
PY

session "the first player's own lines" 3 "$work/alpha" --settings "$settings" <<SCRIPT
${SIGNED_IN_AGAIN}
click Canvas/RankButton
frames 3
expect $RANKS/MyRankLabel text "MY Rank: 1"
expect $RANKS/MyScoreLabel text "MY Highest Coins: $grouped"
key back
expect $RANKS active false
SCRIPT

finish
