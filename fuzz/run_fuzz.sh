#!/bin/sh
# Runs the four fuzz targets for a fixed number of runs each, from the small seeds and
# the generated game data, and reports how many inputs each one executed.
# usage: run_fuzz.sh FUZZ_BUILD_DIR DATA_DIR
# The run counts can be changed with FUZZ_RUNS_BMP, FUZZ_RUNS_WAV, FUZZ_RUNS_PAL and FUZZ_RUNS_INI.
set -u
build=$1
data=$2
runs_bmp=${FUZZ_RUNS_BMP:-60000}
runs_wav=${FUZZ_RUNS_WAV:-600000}
runs_pal=${FUZZ_RUNS_PAL:-400000}
runs_ini=${FUZZ_RUNS_INI:-200000}

seeds=$build/seeds
rm -rf "$seeds" "$build/corpus" "$build/artifacts" "$build/fuzz-logs"
mkdir -p "$build/corpus/bmp" "$build/corpus/wav" "$build/corpus/pal" "$build/corpus/ini" "$build/artifacts" \
    "$build/fuzz-logs"
"$build/fuzz/fuzz_seeds" "$seeds" || exit 1
if [ -d "$data/ZKART" ]; then cp "$data"/ZKART/*.BMP "$seeds/bmp/"; fi
if [ -d "$data/ZKSOUND" ]; then cp "$data"/ZKSOUND/*.WAV "$seeds/wav/"; fi
if [ -f "$data/PALDATAZonkar.PAL" ]; then cp "$data/PALDATAZonkar.PAL" "$seeds/pal/"; fi

# Leaks count as failures; undefined behaviour stops the run with a stack.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

status=0
summary=""
for kind in bmp wav pal ini; do
    case $kind in
        bmp) target=fuzz_bitmap; runs=$runs_bmp ;;
        wav) target=fuzz_wav; runs=$runs_wav ;;
        pal) target=fuzz_palette; runs=$runs_pal ;;
        ini) target=fuzz_settings; runs=$runs_ini ;;
    esac
    log=$build/fuzz-logs/$target.log
    echo "== $target: $runs runs"
    "$build/fuzz/$target" -runs="$runs" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$kind-" "$build/corpus/$kind" "$seeds/$kind" >"$log" 2>&1
    rc=$?
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    corpus=$(find "$build/corpus/$kind" -type f | wc -l)
    if [ $rc -ne 0 ]; then
        status=1
        echo "$target FAILED (exit $rc); the input is in $build/artifacts/, the log in $log"
        grep -E "ERROR|SUMMARY|runtime error" "$log" | head -n 5
    fi
    summary="$summary$target: ${executed:-?} inputs executed, $corpus new corpus entries, exit $rc
"
done
echo "== fuzzing summary"
printf "%s" "$summary"
exit $status
