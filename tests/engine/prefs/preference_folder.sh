#!/bin/sh
# The game run as a player would run it twice on one preference folder. While another holder (here
# flock(1), standing in for the first copy) has the folder, the game says the folder is in use, naming
# it, exits 2 and writes nothing there. With the folder free, a run that changes no entry exits 0 and
# still writes nothing.
# A read-only folder is no reason to fail a run that has nothing to save.
# Usage: preference_folder.sh GATEWATCH, in a scratch working folder.
set -u
game=$1
rm -rf run && mkdir -p run/prefs || exit 1

flock -n run/prefs "$game" --headless --prefs run/prefs --seconds 0.1 2>run/second.err
code=$?
if [ "$code" -ne 2 ]; then
    echo "a second copy exited $code, not 2"; cat run/second.err; exit 1
fi
if ! grep -q "the preference folder 'run/prefs' is in use by another copy of the game" run/second.err; then
    echo "a second copy did not say the folder is in use:"; cat run/second.err; exit 1
fi
if [ -n "$(ls -A run/prefs)" ]; then
    echo "a second copy wrote into the folder:"; ls -A run/prefs; exit 1
fi

"$game" --headless --prefs run/prefs --seconds 0.5 2>run/alone.err
code=$?
if [ "$code" -ne 0 ]; then
    echo "the game alone on the folder exited $code"; cat run/alone.err; exit 1
fi
if [ -n "$(ls -A run/prefs)" ]; then
    echo "a run that changed nothing wrote:"; ls -A run/prefs; exit 1
fi

# A folder the player may read but not write: a run with nothing to save ends well. Permissions do not
# bind root, so as root the player is played by "nobody".
mkdir run/readonly && chmod 555 run/readonly || exit 1
as=""
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null 2>&1; then echo "no setpriv: the read-only folder is not tried"; exit 0; fi
    chmod 755 run
    as="setpriv --reuid=65534 --regid=65534 --clear-groups"
    # A checkout in a folder only root may enter (mktemp -d makes one) keeps "nobody" from the game's
    # content as well; then there is no player to play the read-only folder with.
    if ! $as sh -c 'test -r "$1/preference_folder.sh"' sh "$(cd "$(dirname "$0")" && pwd)"; then
        echo "\"nobody\" cannot read this checkout: the read-only folder is not tried"; exit 0
    fi
fi
$as "$game" --headless --prefs run/readonly --seconds 0.5 2>run/readonly.err
code=$?
if [ "$code" -ne 0 ]; then
    echo "a run that changed nothing on a read-only folder exited $code"; cat run/readonly.err; exit 1
fi
