#!/bin/bash
# Long fuzz campaigns of the host's targets, in the background, at the
# lowest priority, each worker pinned to a core of its own, so that the
# machine stays usable.  Workers of one target share its corpus directory.
# At that priority a build beside them can hold a worker back for tens of
# seconds, so an input counts as a hang only after two minutes.
#
#   fuzz/host/campaign.sh start DIR SECONDS TARGET:CORES ...
#       e.g. fuzz/host/campaign.sh start /tmp/camp 7200 facets:3-6 svg_path:7,8
#   fuzz/host/campaign.sh count DIR     executions per target so far
#   fuzz/host/campaign.sh stop DIR      stops every worker (they print their totals)
#
# The fuzzers and the library are copied into DIR/bin first, so rebuilding
# during a campaign changes nothing under it.  A finding stops its worker and
# leaves its input in DIR/TARGET/ as crash-*, leak-*, timeout-* or oom-*.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build/fuzz"
# Shorter allocation stacks and a smaller quarantine: every error is still
# found, inputs run about a fifth faster.  A use after free is caught while
# the block is among the last 4 MB freed; memory comes back from the
# quarantine still in cache, and the SVG stroke unions, which allocate
# most, take a ninth less time than with 16 MB.
export ASAN_OPTIONS=malloc_context_size=2:quarantine_size_mb=4

cores_of() {  # "3-6" or "7,8" -> one core per line
    local part
    for part in ${1//,/ }; do
        if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
    done
}

start() {
    local dir=$1 seconds=$2
    shift 2
    mkdir -p "$dir/bin"
    cp "$build"/fuzz/host/host_*_fuzzer "$dir/bin/"
    cp -P "$build"/src/libbevel.so* "$dir/bin/"
    git -C "$here" rev-parse HEAD >"$dir/commit"
    local assignment target core worker
    for assignment in "$@"; do
        target=${assignment%%:*}
        mkdir -p "$dir/$target/corpus"
        cp -n "$here/fuzz/host/corpus/$target"/* "$here/fuzz/host/regressions/$target"/* \
            "$dir/$target/corpus/" 2>/dev/null || true
        worker=$(find "$dir/$target" -maxdepth 1 -name 'log-*.txt' | wc -l)
        for core in $(cores_of "${assignment#*:}"); do
            worker=$((worker + 1))
            (
                cd "$dir/$target"
                LD_LIBRARY_PATH="$dir/bin" nohup nice -n 19 taskset -c "$core" \
                    "$dir/bin/host_${target}_fuzzer" -max_total_time="$seconds" -entropic=0 \
                    -max_len=1048576 -detect_leaks=1 -timeout=120 -rss_limit_mb=2048 -print_final_stats=1 \
                    -artifact_prefix="$dir/$target/" "$dir/$target/corpus" \
                    >"log-$worker.txt" 2>&1 &
                echo $! >>"$dir/pids"
            )
        done
    done
}

# A worker's executions: its final count once it has stopped, else the last
# one it printed (libFuzzer prints at new coverage and at powers of two).
executions() {
    local final
    final=$(grep -oE 'number_of_executed_units: [0-9]+' "$1" | awk '{print $2}' || true)
    if [[ -n $final ]]; then echo "$final"; return; fi
    grep -oE '^#[0-9]+' "$1" | tail -1 | tr -d '#' || true
}

count() {
    local dir=$1 target log total n
    for target in "$dir"/*/; do
        target=$(basename "$target")
        [[ $target == bin ]] && continue
        total=0
        for log in "$dir/$target"/log-*.txt; do
            n=$(executions "$log")
            total=$((total + ${n:-0}))
        done
        echo "$target $total"
    done
}

stop() {
    [[ -f $1/pids ]] && xargs -r kill -INT <"$1/pids" 2>/dev/null || true
}

case "${1:-}" in
    start) shift; start "$@" ;;
    count) count "$2" ;;
    stop) stop "$2" ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
esac
