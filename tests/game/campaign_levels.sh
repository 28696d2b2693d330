#!/bin/sh
# The second and third campaign levels played to their end by the game itself, with no player: the
# defence each level starts with wins its normal mode within 300 s, and the win is saved in the
# preference file under the level's build index; in hard mode (set as the level's mode in a scratch copy
# of the content, as the map's hard button would) the same defence falls and nothing is saved.
# Usage: campaign_levels.sh GATEWATCH CONTENT-FOLDER, in a scratch working folder.
set -u
game=$1
content=$2
dir=campaign-levels
rm -rf "$dir" && mkdir -p "$dir" || exit 1

. "$(dirname "$0")/script_checks.sh"

# Hard mode: the shipped content with every campaign level's mode turned to hard.
cp -R "$content" "$dir/hard-content" || exit 1
for scene in 2 3; do
    sed -i 's#"modes/normal"#"modes/hard"#' "$dir/hard-content/assets/levels/level-$scene.json" || exit 1
    grep -q '"modes/hard"' "$dir/hard-content/assets/levels/level-$scene.json" ||
        fail "level $scene's asset names no normal mode to turn to hard"
done

for scene in 2 3; do
    prefs="$dir/normal-$scene"
    "$game" --headless --scene "$scene" --seconds 300 --prefs "$prefs" 2>"$prefs.err" ||
        fail "level $scene in normal mode did not run" "$prefs.err"
    grep -q "error\|warning" "$prefs.err" && fail "level $scene in normal mode logged a problem" "$prefs.err"
    test -f "$prefs/prefs.json" || fail "level $scene in normal mode came to no result" "$prefs.err"
    grep -q "^{\"key\":\"isFinished${scene}NORMAL\",\"type\":\"int\",\"value\":1}" "$prefs/prefs.json" &&
        grep -q "^{\"key\":\"startsCount${scene}NORMAL\",\"type\":\"int\",\"value\":[123]}" "$prefs/prefs.json" ||
        fail "level $scene's own defence did not win its normal mode" "$prefs/prefs.json"

    prefs="$dir/hard-$scene"
    "$game" --headless --content "$dir/hard-content" --scene "$scene" --seconds 300 --prefs "$prefs" \
        2>"$prefs.err" || fail "level $scene in hard mode did not run" "$prefs.err"
    grep -q "error\|warning" "$prefs.err" && fail "level $scene in hard mode logged a problem" "$prefs.err"
    if [ -f "$prefs/prefs.json" ] && grep -q "isFinished${scene}" "$prefs/prefs.json"; then
        fail "level $scene's own defence won its hard mode without help" "$prefs/prefs.json"
    fi
done
exit 0
