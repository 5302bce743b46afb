#!/usr/bin/env bash
# Plays a local game of the casino: builds the programs, prepares the demo casino directory
# demo/ on first use (fresh data files from mirainit and the sample texts of demo-files/),
# and runs mirabet there. Arguments are passed on to mirabet ("maintenance", a node, ...).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
build="$top/build"
demo="$top/demo"

. "$top/packages.sh"
# Playing needs only what builds mirabet and mirainit; a build folder made by test.sh is used
# as it is, else one is configured without the tests (and without the league when its
# packages are missing).
need_packages build_packages

if [ ! -f "$build/CMakeCache.txt" ]; then
    if ! log=$(cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRA_TESTS=OFF 2>&1); then
        echo "$log" >&2
        exit 1
    fi
fi
if ! log=$(cmake --build "$build" -j "$(nproc)" --target mirabet mirainit 2>&1); then
    echo "$log" >&2
    exit 1
fi

if [ ! -f "$demo/CSPLAYER.DAT" ] || [ ! -f "$demo/CSINFO.DAT" ]; then
    mkdir -p "$demo"
    (cd "$demo" && "$build/mirainit" >/dev/null)
    cp "$top"/demo-files/* "$demo"/
fi

rows=$(stty size 2>/dev/null | cut -d" " -f1 || true)
if [ -n "$rows" ] && [ "$rows" -lt 25 ]; then
    echo "The casino's screen is 80 x 25 and this terminal has $rows rows:" >&2
    echo "the sysop's status bar is left out. Enlarge the window to see it." >&2
    sleep 3
fi

cd "$demo"
exec "$build/mirabet" "$@"
