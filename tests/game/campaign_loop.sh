#!/bin/sh
# The campaign played by the game itself from a first start: the script (inputs/campaign-loop.json) taps the
# first level's marker on the map, drags two soldier cards into the pick, proceeds and starts the normal mode,
# plays the first level's soldier loop to the win, goes back to the map with the win panel's Map button and
# opens the second level's panel, which only an open level has. Each "move" names an object that is only
# there once the step before it worked, so a step that failed is an error line. The win and the map camera's
# place are in the preference file.
# Usage: campaign_loop.sh GATEWATCH SCRIPT, in a scratch working folder.
set -u
game=$1
script=$2
dir=campaign-loop
rm -rf "$dir" && mkdir -p "$dir" || exit 1

. "$(dirname "$0")/script_checks.sh"

"$game" --headless --seconds 64 --prefs "$dir/prefs" --input "$script" 2>"$dir/run.err" ||
    fail "the scripted run failed" "$dir/run.err"
played "$dir/run.err" \
    "click released on Levels/Level 1 at" \
    "click released on Canvas/Level Panel/Window/Mode Choice/Normal at" \
    "gatewatch: the level started at" \
    "moved to Defence/Hill Tower/Crossbow Tower 2 at" \
    "click released on Canvas/Menu Panel/Map at" \
    "click released on Levels/Level 2 at" \
    "moved to Canvas/Level Panel/Window/Episode Title at"
prefs=$dir/prefs/prefs.json
saved "$prefs" '"key":"isFinished1NORMAL","type":"int","value":1'
grep -q '^{"key":"startsCount1NORMAL","type":"int","value":[123]}' "$prefs" || fail "no stars of the first level" "$prefs"
# The map camera's place when the level started: Base64 of a tag and three floats, 20 characters.
grep -Eq '^\{"key":"currentCamPos","type":"string","value":"[A-Za-z0-9+/]{18}=="\}' "$prefs" ||
    fail "no map camera position" "$prefs"
exit 0
