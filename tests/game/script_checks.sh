# Shared by the shell tests of the game played by a script: sourced, never run on its own.

# fail MESSAGE [FILE...]: says what went wrong, shows the files that tell why, and ends the test.
fail() {
    echo "$1"; shift
    for f in "$@"; do echo "--- $f"; cat "$f"; done
    exit 1
}

# played ERR-FILE STEP...: the run's stderr has no error or warning line (every action found its object
# and the run outlasted the script), and each STEP appears in it.
played() {
    err=$1; shift
    if grep -q "error" "$err"; then fail "a step of the script found nothing to act on" "$err"; fi
    if grep -q "warning" "$err"; then fail "the run ended before the script did" "$err"; fi
    for step in "$@"; do
        grep -q "$step" "$err" || fail "the script did not get to: $step" "$err"
    done
}

# saved PREFS-FILE ENTRY...: each entry, written as the preference file writes it, is in the file.
saved() {
    prefs=$1; shift
    test -f "$prefs" || fail "the run saved no preferences ($prefs)"
    for entry in "$@"; do
        grep -q "^{$entry}" "$prefs" || fail "the preference file lacks $entry" "$prefs"
    done
}
