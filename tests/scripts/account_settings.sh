#!/usr/bin/env bash
# The settings panel from outside: the sound switch persists across runs; share puts the
# install message in the shares file (owner-only) with the "Preparing...." notice; quit ends
# the run at once with the preferences saved.
# Usage: account_settings.sh BERRIMAX SOURCE_DIR
set -u
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/account.bash" "$@"

HOME_BUTTON=$MAIN/SpinPanel/HomeButton
data=$work/player

session "sound off, a share, and quit" 3 "$data" <<SCRIPT
${LOGIN_AS_GUEST}
click $HOME_BUTTON
expect $SETTINGS/SoundLabel text "SOUND ON"
click $SETTINGS/SoundButton
expect $SETTINGS/SoundLabel text "SOUND OFF"
click $SETTINGS/ShareButton
expect $NOTICE text "Preparing...."
# No clipboard in a headless run: the sheet says the share was kept in its file.
expect ShareNotice/SharePlate/ShareText text "Kept in the shares file"
expect ShareNotice active true
wait 2.9
expect Canvas/InformPanel active true
wait 0.2
expect Canvas/InformPanel active false
expect ShareNotice active false
click $SETTINGS/QuitButton
frames 1
SCRIPT
[ "$(jq -r '.sound_on.int' "$data/prefs.json")" = 0 ] || fail "the sound flag was not saved off: $(jq -c .sound_on "$data/prefs.json")"
shares=$data/shares.jsonl
[ "$(wc -l <"$shares")" -eq 1 ] || fail "shares kept: $(cat "$shares")"
[ "$(jq -r .text "$shares")" = "Welcome to Berrimax.
https://play.google.com/store/apps/details?id=com.vantrel.berrimax" ] || fail "shared: $(jq -r .text "$shares")"
[ "$(stat -c %a "$shares")" = 600 ] || fail "the shares file is readable by others"
for file in backend/session.json backend/guest_id; do
  [ "$(stat -c %a "$data/$file")" = 600 ] || fail "$file is readable by others"
done

session "the next run keeps the sound off; two toggles come back to it" 3 "$data" <<SCRIPT
${SIGNED_IN_AGAIN}
click $HOME_BUTTON
expect $SETTINGS/SoundLabel text "SOUND OFF"
click $SETTINGS/SoundButton
expect $SETTINGS/SoundLabel text "SOUND ON"
click $SETTINGS/SoundButton
expect $SETTINGS/SoundLabel text "SOUND OFF"
key back
expect $SETTINGS active false
SCRIPT
finish
