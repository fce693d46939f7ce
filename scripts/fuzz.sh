#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer and the address and
# undefined-behaviour sanitizers into build-fuzz/, then
#
#   scripts/fuzz.sh                         replays every seed corpus and
#                                           regression input (scripts/test.sh
#                                           runs this; a few seconds)
#   scripts/fuzz.sh run [SECONDS] [TARGET]  fuzzes each target (datafile, csv,
#                                           layout, clone, textform; default all, in
#                                           parallel) for SECONDS (default 600)
#
# With JOBS=N a run uses N processes per target. New inputs are kept in
# build-fuzz/corpus/TARGET/, failing ones in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DZR_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel

mode=${1:-replay}
case "$mode" in
replay)
    cd build-fuzz
    exec ctest --output-on-failure --parallel "$(nproc)" -L fuzz
    ;;
run)
    shift
    seconds=600
    if [[ ${1:-} =~ ^[0-9]+$ ]]; then
        seconds=$1
        shift
    fi
    targets=("$@")
    [ ${#targets[@]} -gt 0 ] || targets=(datafile csv layout clone textform)
    jobs=${JOBS:-1}
    mkdir -p build-fuzz/findings
    pids=()
    for t in "${targets[@]}"; do
        rm -rf "build-fuzz/logs/$t"
        mkdir -p "build-fuzz/corpus/$t" "build-fuzz/logs/$t"
        (cd "build-fuzz/logs/$t" &&
         ../../bin/"fuzz_$t" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
             -print_final_stats=1 -artifact_prefix="../../findings/$t-" \
             ../../corpus/"$t" ../../../fuzz/corpus/"$t" ../../../fuzz/regressions/"$t" \
             >run.log 2>&1) &
        pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    for t in "${targets[@]}"; do
        echo "== $t: $(grep -h 'stat::number_of_executed_units' "build-fuzz/logs/$t/"fuzz-*.log |
                       awk '{s += $2} END {print s + 0}') executions"
    done
    if ls build-fuzz/findings/* >/dev/null 2>&1; then
        echo "findings (copy each into fuzz/regressions/TARGET/ once mended):"
        ls build-fuzz/findings/
        status=1
    fi
    exit $status
    ;;
*)
    echo "usage: scripts/fuzz.sh [replay | run [SECONDS] [TARGET...]]" >&2
    exit 2
    ;;
esac
