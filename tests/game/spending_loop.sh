#!/bin/sh
# The campaign's spending side played by the game itself from a first start: the script
# (inputs/spending-loop.json) wins the first level as the campaign script does, spends its stars on the
# heal and strike powers on the map, starts the second level in normal mode, buys a crossbow into the pool
# and stations it, drags the swordsman card onto the crossbow barracks, fires the heal and then the strike
# power, and the level's defence wins it. Each "move" names an object that is only there once the step
# before it worked (the stationed tower, the glow a power leaves on a gate), so a step that failed is an
# error line. The purchases and both wins are in the preference file.
# Usage: spending_loop.sh GATEWATCH SCRIPT, in a scratch working folder.
set -u
game=$1
script=$2
dir=spending-loop
rm -rf "$dir" && mkdir -p "$dir" || exit 1

. "$(dirname "$0")/script_checks.sh"

"$game" --headless --seconds 175 --prefs "$dir/prefs" --input "$script" 2>"$dir/run.err" ||
    fail "the scripted run failed" "$dir/run.err"
played "$dir/run.err" \
    "moved to Canvas/Upgrades Panel/Window/Cards/Damage/Owned at" \
    "click released on Canvas/Level Panel/Window/Mode Choice/Normal at" \
    "click released on Canvas/Buy Crossbow at" \
    "moved to Defence/Ridge Tower/Crossbow Tower at" \
    "released on Barracks/Crossbow Barracks at" \
    "moved to Gates/North Gate/Gate Glow at" \
    "moved to Gates/Middle Gate/Gate Glow at"
saved "$dir/prefs/prefs.json" \
    '"key":"GlobalSettings_HealGatesUnlocked","type":"int","value":1' \
    '"key":"GlobalSettings_DamageEnemiesUnlocked","type":"int","value":1' \
    '"key":"GlobalSettings_InvestedStars","type":"int","value":3' \
    '"key":"isFinished2NORMAL","type":"int","value":1'
exit 0
