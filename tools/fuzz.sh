#!/usr/bin/env bash
# Runs one libFuzzer target: tools/fuzz.sh TARGET SECONDS [libFuzzer option...]
#                            tools/fuzz.sh --list
# Configures a clang build with the sanitizers and the fuzz targets (build-fuzz/, or
# $NOXTEL_FUZZ_BUILD_DIR), builds the target, and fuzzes it for SECONDS starting from the seed
# corpus fuzz/corpus/TARGET/. New inputs the fuzzer finds go to build-fuzz/fuzz-work/TARGET/corpus,
# never into the repository; an input that fails is written to build-fuzz/fuzz-work/TARGET/ and
# the status is not 0. Run a target for hours with e.g. `tools/fuzz.sh menu_text 14400 -fork=4`.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOXTEL_FUZZ_BUILD_DIR:-$top/build-fuzz}

targets() { sed -n 's/^noxtel_fuzz_target(\([a-z0-9_]*\) .*/\1/p' "$top/fuzz/CMakeLists.txt"; }
usage() {
    echo "usage: $0 TARGET SECONDS [libFuzzer option...] | $0 --list" >&2
    echo "targets: $(targets | tr '\n' ' ')" >&2
    exit 2
}
if [ "${1:-}" = --list ]; then
    targets
    exit 0
fi
[ $# -ge 2 ] || usage
target=$1 seconds=$2
shift 2
targets | grep -qx -- "$target" || { echo "$0: no fuzz target '$target'" >&2; usage; }
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] ||
    { echo "$0: SECONDS must be a whole number above 0, not '$seconds'" >&2; exit 2; }

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DNOXTEL_FUZZ=ON -DNOXTEL_TESTS=OFF -DNOXTEL_BENCH=OFF >/dev/null ||
        { echo "$0: cannot configure the fuzz build in $build" >&2; exit 1; }
else
    # A target added since the last run must be known to the build.
    cmake "$build" >/dev/null || { echo "$0: cannot configure the fuzz build in $build" >&2; exit 1; }
fi
cmake --build "$build" --target "fuzz_$target" -j"$(nproc)" >"$build/fuzz-build.log" 2>&1 ||
    { cat "$build/fuzz-build.log" >&2; exit 1; }

work=$build/fuzz-work/$target
mkdir -p "$work/corpus"
options=(-max_total_time="$seconds" -artifact_prefix="$work/" -print_final_stats=1)
[ -f "$top/fuzz/$target.dict" ] && options+=(-dict="$top/fuzz/$target.dict")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$work/corpus" "$top/fuzz/corpus/$target"
