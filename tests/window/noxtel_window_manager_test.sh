#!/usr/bin/env bash
# noxtel under a desktop's window manager (openbox on Xvfb): every dialog shows its caption in a
# title bar without minimise and maximise (the cursor window neither; the main window has both),
# is kept above the main window (its transient) at the place its template gives it, and its close
# button cancels it; a dialog minimised by the desktop comes back with the main
# window; the cursor window has its title bar with "Cursor" and the same client area whether it
# is the first window or comes after dialogs, and its close button switches it off; a click on
# the main window while a dialog is open gives the dialog the keyboard back; once openbox has
# ended, noxtel frames its windows itself.
# Every wait polls with a deadline, and only the processes this script started are stopped.
set -u
noxtel=$1
work=$(mktemp -d)
app= wm=
fail() { echo "FAIL: $*" >&2; exit 1; }
overall=$((SECONDS + 100))
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cleanup() { stop "$app"; stop "$wm"; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT

for tool in openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (packages openbox, xdotool, x11-utils)"
done
start_xvfb --spy || fail "$xvfb_error"
export DISPLAY=$display
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS=disabled:

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_until 20 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"

env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY "$noxtel" >"$work/log" 2>&1 &
app=$!

# The first client window whose title matches (a regular expression), once it is viewable.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
shown() { [ -n "$(window_named "$1")" ]; }
gone() { [ -z "$(window_named "$1")" ]; }
# The window manager's frame around a client: left, right, top, bottom.
extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' '; }
framed() { [ -n "$(extents "$1")" ]; }
# A client's position on the screen: "x y" of its top-left corner.
position() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             END { print x, y }'
}
size() {
    xwininfo -id "$1" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }'
}
# Whether the window manager's frame (the client's parent) holds the client at its extents.
in_frame() {
    local frame left top
    frame=$(xwininfo -tree -id "$1" | awk '/Parent window id:/ { print $4 }')
    IFS=, read -r left _ top _ <<<"$(extents "$1")"
    [ -n "$frame" ] && [ -n "$top" ] || return 1
    read -r fx fy <<<"$(position "$frame")"
    read -r dx dy <<<"$(position "$1")"
    [ "$dx" = "$((fx + left))" ] && [ "$dy" = "$((fy + top))" ]
}
# Whether a dialog stands where the first one did from the main window (the first: anywhere);
# sets mx my dx dy and `here`.
where_first() {
    read -r mx my <<<"$(position "$main")"
    read -r dx dy <<<"$(position "$1")"
    here="$((dx - mx)) $((dy - my))"
    [ -z "$offset" ] || [ "$here" = "$offset" ]
}
title_of() { xprop -id "$1" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"$/\1/p'; }
active() { xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }'; }
is_active() { [ "$(printf '%d' "$(active)")" = "$1" ]; }
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; }
# Whether the desktop offers neither minimise nor maximise for a window (nor their buttons).
no_min_max() {
    local actions
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS) || return 1
    case $actions in *_NET_WM_ACTION_MINIMIZE* | *_NET_WM_ACTION_MAXIMIZE*) return 1 ;; esac
}

wait_until 30 shown "^Nox " || fail "no main window within 30 s: $(cat "$work/log")"
main=$(window_named "^Nox ")
wait_until 10 framed "$main" || fail "openbox put no frame around the main window"
main_title=$(title_of "$main")

# The cursor window as the first window opened: its client area is what the window's outer size
# leaves inside the program's own caption and border, tall enough for its line, whatever frame
# the desktop draws around it.
activate "$main"
xdotool key ctrl+c
wait_until 10 shown "^Cursor\$" || fail "Ctrl+C showed no window named 'Cursor'"
cursor=$(window_named "^Cursor$")
wait_until 10 framed "$cursor" || fail "the cursor window has no frame of the window manager"
read -r _ first_height <<<"$(size "$cursor")"
no_min_max "$cursor" || fail "the cursor window may be minimised or maximised"
case $(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS) in
*_NET_WM_ACTION_MINIMIZE*_NET_WM_ACTION_MAXIMIZE*) ;;
*) fail "the main window may not be minimised and maximised" ;;
esac
[ "$first_height" -ge 16 ] || fail "the first cursor window's client area is $first_height pixels tall"
activate "$main"
xdotool key ctrl+c
wait_until 10 gone "^Cursor\$" || fail "a second Ctrl+C left the cursor window open"

# Each dialog by the keys that open it and its caption (a blank written as "?").
dialogs="ctrl+l:Location ctrl+s:Show ctrl+d:Date ctrl+t:Time ctrl+r:Direction
         ctrl+h:Direction?in?horizontal?coord. ctrl+i:Interval alt+h,a:About?Nox"
offset=
for entry in $dialogs; do
    key=${entry%%:*}
    caption=${entry#*:}
    caption=${caption//\?/ }
    activate "$main"
    # shellcheck disable=SC2086 # "alt+h,a" is two keys
    xdotool key ${key//,/ }
    # A caption may end in a blank.
    wait_until 10 shown "^$caption *\$" || fail "$key opened no window named '$caption'"
    dialog=$(window_named "^$caption *\$")
    wait_until 10 framed "$dialog" || fail "'$caption' has no frame of the window manager"
    IFS=, read -r _ _ top _ <<<"$(extents "$dialog")"
    [ "$top" -gt 4 ] || fail "'$caption' has no title bar (frame $(extents "$dialog"))"
    [ "$(title_of "$dialog" | sed 's/ *$//')" = "$caption" ] || fail "the title bar of '$caption' reads '$(title_of "$dialog")'"
    no_min_max "$dialog" || fail "'$caption' may be minimised or maximised: $(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)"
    xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")" ||
        fail "'$caption' is not kept above the main window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
    # Every template puts its dialog at the same place of the main window, whatever its size:
    # the window manager did not move it to a place of its own. The place is read once the window
    # manager has put the dialog inside its frame; a dialog that first stands elsewhere has to
    # come to the first one's place.
    wait_until 10 in_frame "$dialog" || fail "openbox did not put '$caption' inside its frame"
    wait_until 10 where_first "$dialog" ||
        fail "'$caption' stands at $here from the main window, the first dialog at $offset"
    [ -n "$offset" ] || offset=$here
    if [ "$((dx - mx))" -le 0 ] || [ "$((dy - my))" -le 0 ]; then
        fail "'$caption' is not over the main window ($here)"
    fi
    # A click on the main window keeps the dialog above and gives it back the keyboard.
    read -r mw mh <<<"$(size "$main")"
    xdotool mousemove "$((mx + mw - 40))" "$((my + mh - 40))" click 1
    wait_until 5 is_active "$dialog" || fail "a click on the main window left '$caption' inactive"
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk -v m="$(printf '0x%x' "$main")" \
        -v d="$(printf '0x%x' "$dialog")" '{ for (i = 1; i <= NF; ++i) { if ($i == m) mi = i; if ($i == d) di = i } }
        END { exit !(di > mi) }' || fail "'$caption' went below the main window"
    # Its close button cancels it: openbox's button at the title bar's right end.
    IFS=, read -r left right top _ <<<"$(extents "$dialog")"
    read -r dw _ <<<"$(size "$dialog")"
    xdotool mousemove "$((dx + dw + right - 10))" "$((dy - top / 2))" click 1
    wait_until 10 gone "^$caption *\$" || fail "the close button left '$caption' open"
done

# What the Direction dialog's close button cancels, OK would have taken: the title shows it.
activate "$main"
xdotool key ctrl+r
wait_until 10 shown "^Direction\$" || fail "no Direction dialog"
dialog=$(window_named "^Direction$")
xdotool type 5
read -r dx dy <<<"$(position "$dialog")"
read -r dw _ <<<"$(size "$dialog")"
IFS=, read -r left right top _ <<<"$(extents "$dialog")"
xdotool mousemove "$((dx + dw + right - 10))" "$((dy - top / 2))" click 1
wait_until 10 gone "^Direction\$" || fail "the close button left Direction open"
[ "$(title_of "$main")" = "$main_title" ] || fail "closing Direction changed the view: $(title_of "$main")"
activate "$main"
xdotool key ctrl+r
wait_until 10 shown "^Direction\$" || fail "no Direction dialog"
xdotool type 5
xdotool key Return
changed() { [ "$(title_of "$main")" != "$main_title" ]; }
wait_until 10 changed || fail "OK in Direction did not change the view"
case $(title_of "$main") in *"A = 5h"*) ;; *) fail "the view after OK: $(title_of "$main")" ;; esac

# A dialog the desktop minimises comes back, and the main window stays (the desktop minimises a
# window's whole group).
viewable() { xwininfo -id "$1" | grep -q "Map State: IsViewable"; }
both_viewable() { viewable "$main" && viewable "$1"; }
activate "$main"
xdotool key ctrl+d
wait_until 10 shown "^Date *$" || fail "no Date dialog"
dialog=$(window_named "^Date *$")
wait_until 10 framed "$dialog" || fail "openbox put no frame around Date"
xdotool windowminimize "$dialog"
sleep 0.5
wait_until 10 both_viewable "$dialog" || fail "minimising Date hid it or the main window"
activate "$dialog"
xdotool key Escape
wait_until 10 gone "^Date *$" || fail "Escape left Date open"

# The cursor window after dialogs: a title bar with its caption, as tall as the first one.
activate "$main"
xdotool key ctrl+c
wait_until 10 shown "^Cursor\$" || fail "Ctrl+C showed no window named 'Cursor'"
cursor=$(window_named "^Cursor$")
wait_until 10 framed "$cursor" || fail "the cursor window has no frame of the window manager"
IFS=, read -r left right top _ <<<"$(extents "$cursor")"
[ "$top" -gt 4 ] || fail "the cursor window has no title bar (frame $(extents "$cursor"))"
read -r cw height <<<"$(size "$cursor")"
[ "$height" = "$first_height" ] || fail "the cursor window is $height pixels tall after dialogs, $first_height as the first window"
# Closed by its title bar's close button, it is off: the next Ctrl+C shows it again.
wait_until 10 in_frame "$cursor" || fail "openbox did not put the cursor window inside its frame"
read -r cx cy <<<"$(position "$cursor")"
xdotool mousemove "$((cx + cw + right - 10))" "$((cy - top / 2))" click 1
wait_until 10 gone "^Cursor\$" || fail "the close button left the cursor window open"
activate "$main"
xdotool key ctrl+c
wait_until 10 shown "^Cursor\$" || fail "Ctrl+C after the close button showed no cursor window"
running "$app" || fail "noxtel ended: $(cat "$work/log")"

# Once the desktop's window manager has ended (its note on the root window stays behind), noxtel
# draws its windows' frames and captions itself: the main window's X window is the whole window,
# three quarters of the screen.
stop "$app"
app=
stop "$wm"
wm=
env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY "$noxtel" >"$work/log" 2>&1 &
app=$!
wait_until 30 shown "^Nox " || fail "no main window without openbox: $(cat "$work/log")"
main=$(window_named "^Nox ")
read -r sw sh <<<"$(xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')"
[ "$(size "$main")" = "$((sw * 3 / 4)) $((sh * 3 / 4))" ] ||
    fail "after openbox ended the main window is $(size "$main"), not the whole window"
echo "PASS"
