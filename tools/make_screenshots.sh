#!/usr/bin/env bash
# Makes the pictures of the README under docs/: two charts rendered by noxsky and a screenshot of
# the noxtel window under a private Xvfb server, with the layers switched on through its Show
# dialog as a user would. Needs xvfb, xdotool and imagemagick (tools/debian-packages.txt).
#
#   tools/make_screenshots.sh [BUILD]     (BUILD defaults to build/)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
docs=$top/docs
work=$(mktemp -d)
app=
source "$top/tests/support/xvfb.sh"
cleanup() {
    stop "$app"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"

# Pictures are kept small: at most 256 colours, written as palette PNGs.
shrink() { convert "$1" -strip -colors 256 PNG8:"$2"; }

# The winter sky over the Orion region with every layer, and the northern sky around the pole.
"$build/cli/noxsky" render --output "$work/orion.png" --size 640x480 --layers all \
    --date 2024-01-15 --time 21:30 --place 13.4,52.5 --view 85,5,30
"$build/cli/noxsky" render --output "$work/pole.png" --size 640x480 --layers grid,horizon,signs \
    --date 2024-01-15 --time 21:30 --place 13.4,52.5 --view 0,89,45
shrink "$work/orion.png" "$docs/chart-orion.png"
shrink "$work/pole.png" "$docs/chart-pole.png"

# The window, as a user sees it, on a screen of its own.
start_xvfb --spy || { echo "make_screenshots: $xvfb_error" >&2; exit 1; }
export DISPLAY=$display
"$build/window/noxtel" >/dev/null 2>&1 &
app=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^Nox' 2>/dev/null | tail -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "make_screenshots: noxtel showed no window" >&2; exit 1; }
sleep 0.5
xdotool windowsize --sync "$window" 800 600 && sleep 0.5
xdotool windowfocus --sync "$window"
if [ -n "${NOXTEL_SHOW_KEYS:-}" ]; then
    # The layers through the Show dialog, with its keyboard mnemonics.
    xdotool key ctrl+s && sleep 0.5
    for key in $NOXTEL_SHOW_KEYS; do xdotool key "$key" && sleep 0.1; done
    xdotool key Return && sleep 1
fi
import -window "$window" "$work/window.png"
shrink "$work/window.png" "$docs/window.png"
ls -l "$docs"/chart-orion.png "$docs"/chart-pole.png "$docs"/window.png
