#!/usr/bin/env bash
# Records what noxsky prints and draws over a set of sky states, or compares a build against such
# a record byte for byte. A change that should leave every output as it was (a reshaping of the
# code) is checked by recording with the build before it and comparing with the build after it:
#
#     bash tools/compare_outputs.sh record build/cli/noxsky /tmp/before
#     ... change, rebuild ...
#     bash tools/compare_outputs.sh compare build/cli/noxsky /tmp/before
#
# Each state gives the scene as JSON, the chart as PNG, SVG and PDF, the window's client area
# (--window) and the print style; the commands' text and TSV (ephem, find, riseset, catalogue) and
# a few error messages are recorded too. A fixed date and time keep the outputs from depending on
# the clock. Status 0 when everything matches, 1 when something differs (named on standard error).
set -uo pipefail
mode=${1:-}
noxsky=${2:-}
dir=${3:-}
case "$mode" in
record | compare) ;;
*)
    echo "usage: $0 record|compare NOXSKY DIR" >&2
    exit 2
    ;;
esac
if [ ! -x "$noxsky" ] || [ -z "$dir" ]; then
    echo "usage: $0 record|compare NOXSKY DIR (NOXSKY must be a program)" >&2
    exit 2
fi

states=(
    "default|--date 2024-03-15 --time 21:00"
    "orion|--view 83.8,-5.4,25 --place -70.4,-24.6 --date 2024-03-15 --time 21:00 --layers all"
    "pole|--view 0,89.5,40 --date 2023-12-24 --time 03:15 --layers grid,horizon,signs"
    "narrow|--view 10.7,41.3,2 --place 2.35,48.85 --date 2025-01-01 --time 00:00 --layers messier,signs,planets"
    "south|--view 280,-60,60 --place 151.2,-33.9 --date 2024-06-21 --time 18:30 --layers sunmoon,planets,horizon,grid --size 800x600"
    "wide|--view 195,55,30 --date 2024-08-01 --time 22:00 --layers all --size 1024x768 --screen-width 1280"
)

out=$dir
if [ "$mode" = compare ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"

run() { # name, then the command's words: standard output, error and status go to NAME.*
    local name=$1
    shift
    "$noxsky" "$@" >"$out/$name.out" 2>"$out/$name.err"
    echo $? >"$out/$name.status"
}

for entry in "${states[@]}"; do
    name=${entry%%|*}
    read -r -a words <<<"${entry#*|}"
    run "$name.scene" scene "${words[@]}"
    for format in png svg pdf; do
        run "$name.render-$format" render --output "$out/$name.$format" "${words[@]}"
    done
    run "$name.window" render --window --output "$out/$name.window.png" "${words[@]}"
    run "$name.print-png" render --style print --output "$out/$name.print.png" "${words[@]}"
    run "$name.print-svg" render --style print --output "$out/$name.print.svg" "${words[@]}"
done

run ephem ephem --date 2024-08-01 --time 22:00 --place 30.5,59.93
run ephem-tsv ephem --date 2024-08-01 --time 22:00 --place 30.5,59.93 --tsv
run ephem-utc ephem --date 2024-08-01 --time 22:00 --utc
run find find Vega --place 30.5,59.93 --date 2024-08-01 --time 22:00
run find-view find "M 31" --view 10.7,41.3,20 --date 2024-08-01 --time 22:00 --tsv
run find-none find Vegaa --date 2024-08-01 --time 22:00
run riseset riseset Sun --date 2024-06-21 --place 30.5,59.93 --utc
run riseset-method riseset Moon --date 2024-06-21 --place 30.5,59.93 --method --tsv
run catalogue-names catalogue names --tsv
run bad-view scene --view 1,2
run bad-field render --output "$out/never.png" --view 1,2,0
run bad-option scene --frobnicate

if [ "$mode" = record ]; then
    echo "recorded $(ls "$out" | wc -l) files in $out"
    exit 0
fi
status=0
for file in "$dir"/*; do
    base=$(basename "$file")
    if ! cmp -s "$file" "$out/$base"; then
        echo "differs: $base" >&2
        status=1
    fi
done
for file in "$out"/*; do
    [ -e "$dir/$(basename "$file")" ] || {
        echo "new: $(basename "$file")" >&2
        status=1
    }
done
[ $status -eq 0 ] && echo "all $(ls "$dir" | wc -l) files match"
exit $status
