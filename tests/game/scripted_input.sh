#!/bin/sh
# The game run with an input script as its player. Without a script a headless run starts the level after
# its first frame; with one the level waits at its start panel until the script clicks Start (at 1 s, so
# in frame 60 and released in frame 61 at 60 fps). An object the script names that is not in the scene is
# an error line and the run goes on. A bad script, or a script for a window run, is refused with exit 2
# and one line before anything runs.
# Usage: scripted_input.sh GATEWATCH, in a scratch working folder.
set -u
game=$1
dir=scripted
rm -rf "$dir" && mkdir -p "$dir" || exit 1

. "$(dirname "$0")/script_checks.sh"

"$game" --headless --scene 1 --prefs "$dir/prefs" --seconds 2 2>"$dir/alone.err" || fail "the run without a script failed" "$dir/alone.err"
grep -qx "gatewatch: the level started at 0.0166667 s (frame 1)" "$dir/alone.err" ||
    fail "without a script the level did not start at once" "$dir/alone.err"

cat >"$dir/start.json" <<'EOF'
[{"at": 0.5, "press": {"object": "Barracks/Ballista Barracks"}},
 {"at": 1, "click": {"object": "Canvas/Start Panel/Start"}}]
EOF
"$game" --headless --scene 1 --prefs "$dir/prefs" --seconds 2 --input "$dir/start.json" 2>"$dir/scripted.err" ||
    fail "the scripted run failed" "$dir/scripted.err"
grep -q "^error: --input $dir/start.json: /0 at 0.5 s, frame 30: no object \"Barracks/Ballista Barracks\" in the active scene (level-1); the press is skipped$" "$dir/scripted.err" ||
    fail "the missing object was not named" "$dir/scripted.err"
grep -q "^gatewatch: --input $dir/start.json: /1 at 1 s, frame 60: click pressed on Canvas/Start Panel/Start at " "$dir/scripted.err" ||
    fail "the click on Start was not pressed in frame 60" "$dir/scripted.err"
grep -q "^gatewatch: --input $dir/start.json: /1 at 1 s, frame 61: click released on Canvas/Start Panel/Start at " "$dir/scripted.err" ||
    fail "the click on Start was not released in frame 61" "$dir/scripted.err"
started=$(grep "the level started" "$dir/scripted.err")
[ "$started" = "gatewatch: the level started at 1.01667 s (frame 61)" ] ||
    fail "with the script the level did not start when Start was clicked, and only then" "$dir/scripted.err"

# A screenshot run plays the script the same way.
"$game" --screenshot "$dir/shot.png" --scene 1 --prefs "$dir/prefs" --seconds 1.5 --input "$dir/start.json" 2>"$dir/shot.err" ||
    fail "the scripted screenshot failed" "$dir/shot.err"
grep -qx "gatewatch: the level started at 1.01667 s (frame 61)" "$dir/shot.err" && test -s "$dir/shot.png" ||
    fail "the scripted screenshot run did not start the level at 1 s or wrote no picture" "$dir/shot.err"

# Refusals: exit 2 and one line, and the level never runs.
refused() {  # NAME EXPECTED-LINE ARGS...
    name=$1 expected=$2
    shift 2
    "$game" --prefs "$dir/prefs" "$@" 2>"$dir/$name.err"
    code=$?
    [ "$code" -eq 2 ] || fail "$name: exited $code, not 2" "$dir/$name.err"
    [ "$(cat "$dir/$name.err")" = "$expected" ] || fail "$name: not the one line expected: $expected" "$dir/$name.err"
}
printf '[{"at": 1, "click": [640, 360]},\n {"at": 0.5, "click": [640, 360]}]\n' >"$dir/order.json"
refused order "gatewatch: error: $dir/order.json: /1/at: the time 0.5 comes before 1, the time of the action before it (actions are listed in time order)" \
    --headless --input "$dir/order.json"
printf '[{"at": 1, "click": [640, 360], "at": 2}]' >"$dir/twice.json"
refused twice "gatewatch: error: $dir/twice.json: /0/at: the key \"at\" appears twice in one object" \
    --headless --input "$dir/twice.json"
refused missing "gatewatch: error: $dir/none.json: no such file" --headless --input "$dir/none.json"
refused window "gatewatch: error: --input \"$dir/start.json\" plays a script only with --headless or --screenshot (in a window the player is the one at the mouse) (gatewatch --help lists the options)" \
    --input "$dir/start.json"
exit 0
