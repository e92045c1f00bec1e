#!/usr/bin/env bash
# noxtel's command line: a wrong option prints the usage on standard error and exits with status
# 2 before anything needs a display, --help prints the usage, and under Xvfb the state options
# open the window with the title noxsky scene gives them and the client area noxsky render
# --window draws for them, pixel for pixel, and the whole window (with the File menu open, with
# the Show dialog open) that noxsky render --frame draws, frame and caption included (no
# desktop's window manager frames it there); then, under openbox, what lies inside the desktop's
# frame (at the start and with the File menu open) is what noxsky render --outer draws. Only the processes this script started
# are stopped.
set -u
noxtel=$1
noxsky=$2
work=$(mktemp -d)
app=
fail() { echo "FAIL: $*" >&2; exit 1; }
overall=$((SECONDS + 80))
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cleanup() { stop "$app"; stop "${wm:-}"; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT

# Without a display, so that a window could not even be opened: the words alone decide.
run_noxtel() { # expected status, then noxtel's words
    local want=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout -k 5 20 "$noxtel" "$@" \
        >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq "$want" ] || fail "noxtel $* exited with $status, not $want: $(cat "$work/err")"
}
for words in "--frob" "--view 83.8,-5.4" "--view 0,0,90" "--place 200,0" "--date 2024-02-30" \
    "--time 24:00" "--layers grid,stars" "--layers" "sky" "--size 640x480" "-platform"; do
    # shellcheck disable=SC2086 # the words are meant to split
    run_noxtel 2 $words
    [ ! -s "$work/out" ] || fail "noxtel $words wrote on standard output: $(cat "$work/out")"
    head -1 "$work/err" | grep -q "^noxtel: error: " ||
        fail "noxtel $words: the first line is not the error: $(cat "$work/err")"
    grep -q "^usage: noxtel " "$work/err" || fail "noxtel $words printed no usage: $(cat "$work/err")"
done
run_noxtel 2 --frob
grep -qx "noxtel: error: unknown option '--frob'" "$work/err" || fail "--frob: $(cat "$work/err")"
# A window size far beyond the largest client area is kept to it: no abort, no message a paint.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout -k 5 4 "$noxtel" \
    -qwindowgeometry 99999999x99999999+0+0 >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 124 ] || fail "noxtel -qwindowgeometry 99999999x99999999 ended with $status: $(head -c 2000 "$work/err")"
[ "$(cat "$work/out" "$work/err" | wc -l)" -le 20 ] ||
    fail "noxtel -qwindowgeometry 99999999x99999999 printed: $(head -c 2000 "$work/err")"
run_noxtel 0 --help
grep -q "^usage: noxtel " "$work/out" || fail "noxtel --help printed no usage: $(cat "$work/out")"
for option in --view --place --date --time --layers; do
    grep -q -- "^  .*$option " "$work/out" || fail "noxtel --help does not describe $option"
done

command -v import >/dev/null || fail "import is not installed (package imagemagick)"
start_xvfb || fail "$xvfb_error"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS=disabled:

state=(--view 83.8,-5.4,25 --place -70.4,-24.6 --date 2024-03-15 --time 21:00 --layers all)
title=$("$noxsky" scene "${state[@]}" | sed -n 's/^{"title": "\([^"]*\)".*/\1/p')
[ -n "$title" ] || fail "noxsky scene gave no title"
# The top-level window is the one the title names, once it is shown and painted. The names are
# listed as UTF-8 whatever the locale (in the C locale xwininfo would write the degree sign as
# an escape).
window_id() {
    LC_ALL=C.UTF-8 xwininfo -display "$display" -root -tree 2>/dev/null |
        awk -v t="\"$title\"" 'index($0, t) { print $1; exit }'
}
shown() {
    local id
    id=$(window_id)
    [ -n "$id" ] && xwininfo -display "$display" -id "$id" | grep -q "Map State: IsViewable"
}
shown_or_ended() { shown || ended "$app"; }
env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY DISPLAY="$display" \
    "$noxtel" "${state[@]}" >"$work/log" 2>&1 &
app=$!
wait_until 30 shown_or_ended ||
    fail "noxtel showed no window titled '$title' within 30 s: $(cat "$work/log")"
running "$app" || fail "noxtel ${state[*]} ended: $(cat "$work/log")"
id=$(window_id)
geometry=$(xwininfo -display "$display" -id "$id")
x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
h=$(awk '/Height:/ { print $2 }' <<<"$geometry")
# With no desktop's window manager the X window is the whole window as the window manager draws
# it, frame and caption included. Its client area is what that frame leaves (a render of the
# same width gives the frame's measures: the menu bar's lines follow the width), left of and
# above the scroll bars (16 pixels).
ext=16
"$noxsky" render "${state[@]}" --size "$((w - 24))x100" --frame --output "$work/measure.png" ||
    fail "noxsky render --frame failed"
read -r mw mh <<<"$(identify -format '%w %h' "$work/measure.png")"
cw=$((w - (mw - (w - 24))))
ch=$((h - (mh - 100)))
left=$(((w - cw - ext) / 2))
top=$((h - ch - ext - left))
"$noxsky" render "${state[@]}" --size "${cw}x${ch}" --screen-width 1024 --window \
    --output "$work/render.png" || fail "noxsky render failed"
# The screen shows the window's pixels once its first paint has reached the server.
differing=unknown
equal_to_render() {
    DISPLAY=$display import -window root "PNG24:$work/screen.png" || return 1
    convert "$work/screen.png" -crop "${cw}x${ch}+$((x + left))+$((y + top))" +repage \
        "PNG24:$work/client.png"
    differing=$(compare -metric AE "$work/render.png" "$work/client.png" null: 2>&1)
    [ "$differing" = 0 ]
}
wait_until 20 equal_to_render ||
    fail "noxtel's client area differs from noxsky render's in $differing pixels"

# The whole window (frame, caption, menu bar, client area, scroll bars), at the start, with the
# File menu open and with the Show dialog open over it, is what noxsky render --frame draws for
# the same state, pixel for pixel.
"$noxsky" render "${state[@]}" --size "${cw}x${ch}" --screen-width 1024 --frame \
    --output "$work/outer-start.png" || fail "noxsky render --frame failed"
"$noxsky" render "${state[@]}" --size "${cw}x${ch}" --screen-width 1024 --frame \
    --open-menu File --output "$work/outer-file.png" || fail "noxsky render --open-menu failed"
"$noxsky" render "${state[@]}" --size "${cw}x${ch}" --screen-width 1024 --frame \
    --open-dialog show --output "$work/outer-show.png" || fail "noxsky render --open-dialog failed"
outer_equal() { # the render to compare with
    DISPLAY=$display import -window root "PNG24:$work/screen.png" || return 1
    convert "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "PNG24:$work/window.png"
    differing=$(compare -metric AE "$1" "$work/window.png" null: 2>&1)
    [ "$differing" = 0 ]
}
keys() { DISPLAY=$display xdotool windowfocus --sync "$id" key "$@"; }
wait_until 20 outer_equal "$work/outer-start.png" ||
    fail "the whole window differs from noxsky render --frame's in $differing pixels"
keys alt+f
wait_until 20 outer_equal "$work/outer-file.png" ||
    fail "with the File menu open the window differs from the render's in $differing pixels"
keys Escape Escape
keys ctrl+s
wait_until 20 outer_equal "$work/outer-show.png" ||
    fail "with the Show dialog open the window differs from the render's in $differing pixels"
stop "$app"
app=

# Under a desktop's window manager (openbox) the X window is what lies inside the desktop's frame:
# the menu bar, the client area and the scroll bars, as noxsky render --outer draws them, at the
# start, with the File menu open (its popup over the window) and with the Show dialog open.
wm=
if command -v openbox >/dev/null; then
    DISPLAY=$display XDG_CONFIG_HOME=$work/config openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    wm_running() { DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    wait_until 20 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
    env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY DISPLAY="$display" \
        "$noxtel" "${state[@]}" >"$work/log" 2>&1 &
    app=$!
    wait_until 30 shown_or_ended || fail "under openbox noxtel showed no window: $(cat "$work/log")"
    id=$(window_id)
    framed() { DISPLAY=$display xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "="; }
    wait_until 10 framed || fail "openbox put no frame around the window"
    sleep 0.5
    geometry=$(xwininfo -display "$display" -id "$id")
    x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
    w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    h=$(awk '/Height:/ { print $2 }' <<<"$geometry")
    "$noxsky" render "${state[@]}" --size "$((w - ext))x100" --outer --output "$work/measure.png" ||
        fail "noxsky render --outer failed"
    read -r mw mh <<<"$(identify -format '%w %h' "$work/measure.png")"
    cw=$((w - ext)) ch=$((h - (mh - 100)))
    "$noxsky" render "${state[@]}" --size "${cw}x${ch}" --screen-width 1024 --outer \
        --output "$work/inside-start.png" || fail "noxsky render --outer failed"
    "$noxsky" render "${state[@]}" --size "${cw}x${ch}" --screen-width 1024 --outer \
        --open-menu File --output "$work/inside-file.png" || fail "noxsky render --open-menu failed"
    wait_until 20 outer_equal "$work/inside-start.png" ||
        fail "under openbox the window differs from noxsky render --outer's in $differing pixels"
    DISPLAY=$display xdotool windowactivate --sync "$id" key alt+f >/dev/null 2>&1
    wait_until 20 outer_equal "$work/inside-file.png" ||
        fail "under openbox with the File menu open the window differs in $differing pixels"
    # With the Show dialog open, the dialog inside its desktop's frame and the window around that
    # frame are the render's (the frame itself, over the window, is the desktop's).
    DISPLAY=$display xdotool key Escape Escape ctrl+s >/dev/null 2>&1
    "$noxsky" render "${state[@]}" --size "${cw}x${ch}" --screen-width 1024 --outer \
        --open-dialog show --output "$work/inside-show.png" || fail "noxsky render --open-dialog failed"
    dialog_id() { DISPLAY=$display xdotool search --onlyvisible --name '^Show' 2>/dev/null | head -1; }
    dialog_framed() {
        local d
        d=$(dialog_id)
        [ -n "$d" ] && DISPLAY=$display xprop -id "$d" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "="
    }
    wait_until 10 dialog_framed || fail "under openbox Ctrl+S showed no framed Show dialog"
    dialog=$(dialog_id)
    IFS=', ' read -r fl fr ft fb <<<"$(DISPLAY=$display xprop -id "$dialog" _NET_FRAME_EXTENTS | sed 's/.*= //')"
    geometry=$(xwininfo -display "$display" -id "$dialog")
    dx=$(($(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry") - x))
    dy=$(($(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry") - y))
    dw=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    dh=$(awk '/Height:/ { print $2 }' <<<"$geometry")
    # A picture of the window with the desktop's frame of the dialog blacked out.
    unframed() {
        convert "$1" -crop "${dw}x${dh}+${dx}+${dy}" +repage "PNG24:$work/dialog.png"
        convert "$1" -fill black \
            -draw "rectangle $((dx - fl)),$((dy - ft)) $((dx + dw + fr - 1)),$((dy + dh + fb - 1))" \
            "$work/dialog.png" -geometry "+${dx}+${dy}" -composite "PNG24:$2"
    }
    unframed "$work/inside-show.png" "$work/inside-show-unframed.png"
    show_equal() {
        DISPLAY=$display import -window root "PNG24:$work/screen.png" || return 1
        convert "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "PNG24:$work/window.png"
        unframed "$work/window.png" "$work/window-unframed.png"
        differing=$(compare -metric AE "$work/inside-show-unframed.png" "$work/window-unframed.png" \
            null: 2>&1)
        [ "$differing" = 0 ]
    }
    wait_until 20 show_equal ||
        fail "under openbox with the Show dialog open the window differs in $differing pixels"
    stop "$app"
    app=
    stop "$wm"
fi
echo "noxtel ${state[*]}: '$title', ${cw}x${ch} equal to noxsky render"
