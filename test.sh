#!/usr/bin/env bash
# Builds everything (a warning fails the build) and runs every test, plainly and under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs the Debian packages the build
# and the tests need when run as root; otherwise names the missing ones.
set -euo pipefail
cd "$(dirname "$0")"

. ./packages.sh

jobs=$(nproc)
run_suite() {  # build folder, extra cmake flags...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRA_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900
}

echo "== plain build"
run_suite build
echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-asan -DMIRA_SANITIZE=ON
