#!/usr/bin/env bash
# Runs the fuzz harnesses of a build folder configured with -DMIRA_FUZZ=ON, several at
# once, each for SECONDS on a copy of its seed corpus (corpus/<name>/, and a dictionary),
# and prints per harness the executions and libFuzzer's final coverage (cov: edges,
# ft: features). A harness that finds a crash, a leak, a sanitizer report, a broken check
# or a hang fails the run: its log is shown and the input is kept in BUILD/fuzz-artifacts/.
#
#   tests/fuzz/run_fuzzers.sh BUILD [SECONDS [JOBS [NAME...]]]
#
# SECONDS defaults to 10, JOBS to 8. MIRA_FUZZ_KEEP=DIR keeps the grown corpora in DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run_fuzzers.sh BUILD [SECONDS [JOBS [NAME...]]]}" && pwd)
seconds=${2:-10}
jobs=${3:-8}
shift $(($# < 3 ? $# : 3))

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for bin in "$build"/fuzz/*; do
        [ -x "$bin" ] && names+=("$(basename "$bin")")
    done
fi
if [ ${#names[@]} -eq 0 ]; then
    echo "No fuzz harness in $build/fuzz: configure with CXX=clang++ -DMIRA_FUZZ=ON" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mira_fuzzers_XXXXXX")
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

# The dictionary of a harness: dict/<name>.dict, else the one of its family.
dictionary() {
    case $1 in
        rbbs15 | rbbs | qbbs | pcboard12 | pcboard14 | wildcat | gap | wwiv | spitfire | door32 | \
            nodes | \
            supervisor | timeoff | drop_lines) echo drop_files ;;
        casino_config | casino_info | player_file | dates | dos_file) echo casino_files ;;
        utf8_line) echo key_decoder ;;
        league_document) echo league_file ;;
        ansi_tracker) echo console ;;
        *) echo "$1" ;;
    esac
}
export -f dictionary

run_one() {  # name: runs one harness, writes $work/<name>.result
    local name=$1 dir="$work/$1"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    local args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
                -artifact_prefix="$dir/artifacts/")
    local dict="$here/dict/$(dictionary "$name").dict"
    [ -f "$dict" ] && args+=(-dict="$dict")
    local seeds=()
    [ -d "$here/corpus/$name" ] && seeds+=("$here/corpus/$name")
    local status=ok
    (cd "$dir" && "$build/fuzz/$name" "${args[@]}" "$dir/corpus" "${seeds[@]}") \
        >"$dir/log" 2>&1 || status=FAILED
    local execs cov ft
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
    echo "$name $status ${execs:-0} ${cov:-0} ${ft:-0}" >"$work/$name.result"
    if [ -n "${MIRA_FUZZ_KEEP:-}" ]; then
        mkdir -p "$MIRA_FUZZ_KEEP/$name"
        cp -r "$dir/corpus/." "$MIRA_FUZZ_KEEP/$name/"
    fi
}
export -f run_one
export work build here seconds

printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}

failed=0
printf '%-20s %-7s %12s %7s %7s\n' harness result execs cov ft
for name in "${names[@]}"; do
    read -r _ status execs cov ft <"$work/$name.result"
    printf '%-20s %-7s %12s %7s %7s\n' "$name" "$status" "$execs" "$cov" "$ft"
done
for name in "${names[@]}"; do
    read -r _ status _ <"$work/$name.result"
    [ "$status" = ok ] && continue
    failed=$((failed + 1))
    echo
    echo "== fuzz harness $name FAILED; the end of its log:"
    tail -n 60 "$work/$name/log"
    for input in "$work/$name/artifacts"/*; do
        [ -e "$input" ] || continue
        cp "$input" "$artifacts/$name-$(basename "$input")"
        echo "Input kept: $artifacts/$name-$(basename "$input")"
        echo "Reproduce:  $build/fuzz/$name $artifacts/$name-$(basename "$input")"
    done
done
echo
echo "$(( ${#names[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
