#!/bin/sh
# The first level played to its end by the game itself, once with a scripted player and once without one.
# The script (inputs/level-1-loop.json) starts the level, has both barracks train villagers, stations a
# crossbow on the hill tower and a swordsman on the ford post, and upgrades the crossbow through the popup;
# each of its "move" actions names an object that is only there once the step before it worked (the
# stationed unit, the popup's remove button, the upgraded tower), so a step that failed is an error line.
# The win is saved in the preference file. Without the script the level's own defence still brings it to a
# result: the same win, saved.
# Usage: level_loop.sh GATEWATCH SCRIPT, in a scratch working folder.
set -u
game=$1
script=$2
dir=level-loop
rm -rf "$dir" && mkdir -p "$dir" || exit 1

. "$(dirname "$0")/script_checks.sh"

won() {  # PREFS-FOLDER: the first level finished in its normal mode, with one to three stars
    grep -q '^{"key":"isFinished1NORMAL","type":"int","value":1}' "$1/prefs.json" &&
        grep -q '^{"key":"startsCount1NORMAL","type":"int","value":[123]}' "$1/prefs.json"
}

"$game" --headless --scene 1 --seconds 300 --prefs "$dir/scripted" --input "$script" 2>"$dir/scripted.err" ||
    fail "the scripted run failed" "$dir/scripted.err"
played "$dir/scripted.err" \
    "click released on Barracks/Crossbow Barracks" \
    "moved to Defence/Hill Tower/Crossbow Tower at" \
    "click released on Barracks/Swordsman Barracks" \
    "moved to Defence/Ford Post/Swordsman at" \
    "moved to Canvas/Popup/Remove at" \
    "click released on Canvas/Popup/Choose 0" \
    "moved to Defence/Hill Tower/Crossbow Tower 2 at"
test -f "$dir/scripted/prefs.json" || fail "the scripted run saved no preferences" "$dir/scripted.err"
won "$dir/scripted" || fail "the scripted run saved no win" "$dir/scripted/prefs.json"

"$game" --headless --scene 1 --seconds 300 --prefs "$dir/alone" 2>"$dir/alone.err" ||
    fail "the run without a script failed" "$dir/alone.err"
test -f "$dir/alone/prefs.json" || fail "without a script the level came to no result" "$dir/alone.err"
won "$dir/alone" || fail "without a script the level's own defence did not win" "$dir/alone/prefs.json"
exit 0
