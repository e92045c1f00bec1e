#!/usr/bin/env bash
# Whole-process timings of `noxsky render` (PNG, SVG and PDF at 640x480, PNG at 1920x1080, and the
# peak memory of an 8192x8192 chart), and the side-by-side with KStars drawing a chart of the same
# size and instant (`kstars --dump`, Debian's kstars package). Medians of many runs, by
# farm-bench when it is there, else hyperfine.
#
# Usage: tools/bench_render.sh NOXSKY [RUNS]
#   NOXSKY  the noxsky binary (e.g. build/cli/noxsky)
#   RUNS    runs per command (default 40; KStars gets a fifth of them, at least 5)
# KStars runs offscreen with a home of its own (made here and removed at the end) holding
# ~/.local/share/kstars, without which it waits for ever on a hidden first-run dialog, and with
# TZ=UTC so that the instant is the same as noxsky's.
set -euo pipefail

noxsky=${1:?usage: tools/bench_render.sh NOXSKY [RUNS]}
runs=${2:-40}
[[ -x $noxsky ]] || { echo "bench_render: $noxsky is not an executable" >&2; exit 2; }
noxsky=$(cd "$(dirname "$noxsky")" && pwd)/$(basename "$noxsky")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.local/share/kstars" "$work/runtime"
chmod 700 "$work/runtime"

instant=(--date 2024-01-15 --time 21:30)

measure() { # NAME RUNS COMMAND...
    local name=$1 n=$2
    shift 2
    echo "== $name"
    if command -v farm-bench > /dev/null; then
        farm-bench -n "$n" --timeout 600 -- "$@" | grep -E 'wall s|cpu s|peak MiB|exit'
    elif command -v hyperfine > /dev/null; then
        hyperfine --runs "$n" --warmup 2 --style basic --export-json "$work/$name.json" \
            "$(printf '%q ' "$@")" > /dev/null
        python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("wall s median %.4f (min %.4f, max %.4f)" % (r["median"], r["min"], r["max"]))' "$work/$name.json"
    else
        echo "bench_render: neither farm-bench nor hyperfine is installed" >&2
        exit 2
    fi
}

for format in png svg pdf; do
    measure "noxsky-640x480-$format" "$runs" "$noxsky" render --output "$work/a.$format" \
        --layers all --size 640x480 "${instant[@]}"
done
measure noxsky-1920x1080 "$runs" "$noxsky" render --output "$work/b.png" --layers all \
    --size 1920x1080 "${instant[@]}"
# The largest chart, for its peak memory.
measure noxsky-8192x8192 5 "$noxsky" render --output "$work/c.png" --layers all \
    --size 8192x8192 "${instant[@]}"

if ! command -v kstars > /dev/null; then
    echo "== kstars: not installed (apt-get install kstars), no side-by-side"
    exit 0
fi
kruns=$((runs / 5 < 5 ? 5 : runs / 5))
measure kstars-640x480 "$kruns" env HOME="$work/home" TZ=UTC XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen QT_QPA_OFFSCREEN_NO_GLX=1 \
    kstars --dump "$work/k.png" --width 640 --height 480 --date "2024-01-15 21:30" --paused
[[ -s $work/k.png ]] || { echo "bench_render: kstars wrote no picture" >&2; exit 1; }
