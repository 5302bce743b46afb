#!/usr/bin/env bash
# Plays a local game of the casino: builds the programs, prepares the demo casino directory
# demo/ on first use (fresh data files from mirainit and the sample texts of demo-files/),
# and runs mirabet there. Arguments are passed on to mirabet ("maintenance", a node, ...).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
build="$top/build"
demo="$top/demo"

# The same packages as test.sh, so that both share the build folder.
missing=()
for p in cmake g++ make libgtest-dev libbenchmark-dev python3-pyte faketime; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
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
    echo "the status bar will cover the bottom line. Enlarge the window for the best view." >&2
    sleep 3
fi

cd "$demo"
exec "$build/mirabet" "$@"
