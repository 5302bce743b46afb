#!/usr/bin/env bash
# Builds everything (a warning fails the build) and runs every test, plainly and under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs the Debian packages the build
# and the tests need when run as root; otherwise names the missing ones.
set -euo pipefail
cd "$(dirname "$0")"

. ./packages.sh
need_packages build_packages league_packages test_packages

jobs=$(nproc)
run_suite() {  # build folder, extra cmake flags...
    local dir=$1
    shift
    # The tests and the league explicitly: a build folder play.sh configured has neither.
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRA_WERROR=ON -DMIRA_TESTS=ON \
        -DMIRA_LEAGUE=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900
}

echo "== plain build"
run_suite build
echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-asan -DMIRA_SANITIZE=ON
if command -v clang++ >/dev/null; then
    echo "== fuzz harnesses (libFuzzer with AddressSanitizer and UBSan, ${MIRA_FUZZ_SECONDS:-10} s each)"
    CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRA_FUZZ=ON \
        -DMIRA_TESTS=OFF -DMIRA_LEAGUE=ON -DMIRA_WERROR=ON >/dev/null
    cmake --build build-fuzz -j "$jobs"
    tests/fuzz/run_fuzzers.sh build-fuzz "${MIRA_FUZZ_SECONDS:-10}" $((jobs < 8 ? jobs : 8))
else
    echo "== no clang++: the fuzz harnesses are not built (packages.sh installs clang)"
fi
