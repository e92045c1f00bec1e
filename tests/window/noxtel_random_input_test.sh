#!/usr/bin/env bash
# noxtel under random input: on an Xvfb of its own, a few thousand keys, clicks, double clicks,
# drags, resizes and menu picks drawn from a fixed seed. After every batch the program must still
# run and its title must name a view (right ascension 0..23h 0..59m, declination within 90
# degrees); at the end Alt+X must end it with status 0.
#   noxtel_random_input_test.sh NOXTEL [SEED [EVENTS]]
# Every wait polls with a deadline, and only the processes this script started are stopped.
set -u
noxtel=$1
seed=${2:-20261220}
events=${3:-3000}
work=$(mktemp -d)
app=
fail() {
    echo "FAIL (seed $seed): $*" >&2
    [ -s "$work/log" ] && sed 's/^/noxtel: /' "$work/log" >&2
    exit 1
}
overall=$((SECONDS + 240))
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cleanup() { stop "$app"; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
command -v xdotool >/dev/null || fail "xdotool is not installed (package xdotool)"

# Another client stays connected, as a desktop's would.
start_xvfb --spy || fail "$xvfb_error"
export DISPLAY=$display
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# This display has no session bus; Qt is told so rather than left to try starting one.
export DBUS_SESSION_BUS_ADDRESS=disabled:

env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY "$noxtel" >"$work/log" 2>&1 &
app=$!
window=
# The main window: visible, and titled with its view.
found() {
    window=$(xdotool search --onlyvisible --name '^Nox  A' 2>/dev/null | head -1)
    [ -n "$window" ]
}
wait_until 30 found || fail "noxtel showed no window within 30 s"
xdotool windowsize "$window" 800 600 windowmove "$window" 0 0 sleep 0.5 windowfocus --sync "$window"

# "Nox  A =13h  0m  D = 55°  0'" (the degree sign as UTF-8).
title_ok() {
    local title
    title=$(xdotool getwindowname "$window" 2>/dev/null) || return 1
    [[ $title =~ ^Nox\ \ A\ =\ ?([0-9]+)h\ \ ?([0-9]+)m\ \ D\ =\ *(-?[0-9]+)°\ \ ?([0-9]+)\'$ ]] ||
        { echo "title '$title'"; return 1; }
    local h=${BASH_REMATCH[1]} m=${BASH_REMATCH[2]} d=${BASH_REMATCH[3]#-} dm=${BASH_REMATCH[4]}
    ((10#$h < 24 && 10#$m < 60 && 10#$d <= 90 && 10#$dm < 60)) || { echo "title '$title'"; return 1; }
}

# The keys of the map and a few that it ignores or that close what a pick opened. Nothing that
# ends the program (Alt+X, Alt+F4) or leaves it (F1 opens the help).
keys=(Left Right Up Down shift+Left shift+Right shift+Up shift+Down Home End Prior Next
    shift+Home shift+End shift+Prior shift+Next KP_Add KP_Subtract shift+KP_Add shift+KP_Subtract
    space ctrl+space Escape Escape Return Tab a z 7 BackSpace Delete)
# With no desktop's window manager the X window is the whole window: the window manager's own
# frame (4 pixels) and caption (18 more at the top) around the menu bar and the client area.
# Clicks stay inside them, away from the system menu's box (a double click there closes).
fl=4 ft=22
# The left edges of the menu titles Options, Set and Animate on the menu bar (File holds Exit).
menus=(48 121 161)
RANDOM=$seed
width=800 height=600
batch=()
done_events=0
flush() {
    ((${#batch[@]})) || return 0
    xdotool "${batch[@]}" >/dev/null 2>&1
    batch=()
    running "$app" || { wait "$app"; fail "noxtel ended (status $?) after $done_events events"; }
    title_ok >"$work/why" || fail "after $done_events events: $(cat "$work/why")"
}
# A point in the window below the menu bar, inside the frame. The bar is one line (21 rows)
# where its titles fit, as they do in 400 pixels; in a narrower window it wraps onto up to five
# lines (20 rows each, one title a line at the narrowest). A click on a wrapped title opens its
# menu, and File's popup drops over the lines below it: the random keys and clicks then walk to
# Exit and take it (or the bar stays in use and swallows the final Alt+X). So there the points
# start below the tallest the bar can be. In the button bar's band (the top 34 rows under the
# bar) a point stays on the left, among the buttons that open dialogs, away from the exit button
# at its right end.
point() {
    local top=$((ft + 22)) inner=$((width - 2 * fl))
    ((width < 400)) && top=$((ft + 102))
    local x=$((fl + RANDOM % (inner > 1 ? inner : 1)))
    local y=$((top + RANDOM % (height > top + fl + 20 ? height - top - fl - 20 : 1)))
    ((y < top + 34)) && x=$((fl + (x - fl) % 200))
    echo $x $y
}
# A window of the program other than the main one and the cursor window: a popup or dialog that
# a pick opened; with `popup`, only a window without a title (a menu popup).
open_window() {
    local w name
    for w in $(xdotool search --onlyvisible --classname '^noxtel$' 2>/dev/null); do
        [ "$w" != "$window" ] || continue
        name=$(xdotool getwindowname "$w" 2>/dev/null)
        if [ "${1:-}" = popup ]; then [ -z "$name" ] || continue; else [ "$name" != Cursor ] || continue; fi
        echo "$w"
        return 0
    done
    return 1
}
# After a menu pick, a popup it left open is closed before the next input: under load a popup
# may show after the Escape meant for it, and the next random keys would walk it (Left from
# Options to File, then Return, is Exit). The main window then gets the keyboard again.
settle() {
    local deadline=$((SECONDS + 10)) w
    while w=$(open_window popup); do
        [ "$SECONDS" -lt "$deadline" ] || fail "after $done_events events a menu popup stays open"
        xdotool windowfocus --sync "$w" key Escape sleep 0.05 >/dev/null 2>&1
    done
    xdotool windowfocus --sync "$window" >/dev/null 2>&1
}
while ((done_events < events)); do
    case $((RANDOM % 20)) in
    0 | 1 | 2 | 3 | 4 | 5 | 6 | 7) batch+=(key --delay 0 "${keys[RANDOM % ${#keys[@]}]}") ;;
    8 | 9 | 10) batch+=(mousemove --window "$window" $(point) mousedown 1 mouseup 1) ;;
    11) batch+=(mousemove --window "$window" $(point) mousedown 1 mouseup 1 mousedown 1 mouseup 1) ;;
    12 | 13)
        batch+=(mousemove --window "$window" $(point) mousedown 1
            mousemove --window "$window" $(point) mousemove --window "$window" $(point) mouseup 1)
        ;;
    14)
        button=$((2 + RANDOM % 2))
        batch+=(mousemove --window "$window" $(point) mousedown $button mouseup $button)
        ;;
    15)
        case $((RANDOM % 4)) in
        0) width=1 height=$((1 + RANDOM % 600)) ;;
        1) width=$((1 + RANDOM % 1000)) height=1 ;;
        *) width=$((100 + RANDOM % 900)) height=$((100 + RANDOM % 650)) ;;
        esac
        batch+=(windowsize "$window" $width $height sleep 0.02)
        ;;
    16 | 17)
        # A menu pick: open a popup, walk down it, then take the item or let it go.
        batch+=(mousemove --window "$window" $((fl + menus[RANDOM % 3] + 5)) $((ft + 8)) mousedown 1 mouseup 1
            sleep 0.05)
        for ((i = RANDOM % 4; i > 0; --i)); do batch+=(key --delay 0 Down); done
        batch+=(key --delay 0 "$( ((RANDOM % 2)) && echo Return || echo Escape)" sleep 0.05
            key --delay 0 Escape)
        flush
        settle
        ;;
    *) batch+=(mousemove --window "$window" $(point)) ;;
    esac
    ((done_events += 1))
    ((done_events % 100 == 0)) && flush
done
flush

# The input reached the map: the view moved away from where it starts.
final=$(xdotool getwindowname "$window")
first="Nox  A =13h  0m  D = 55$(printf '\xc2\xb0')  0'"
[ "$final" != "$first" ] || fail "the view never moved: the input did not reach the window"

# Alt+X ends it, with status 0. The program may still be working through the last input: a
# popup or dialog that a pick opened after the Escape meant for it (or after Alt+X) keeps the
# main window from taking the key. Each window of the program but the main one and the cursor
# window is closed with Escape; with none left, the main window is brought back to a usable size,
# given the keyboard and sent Alt+X, again only if a window opened in the meantime.
sent=
ended_on_alt_x() {
    ended "$app" && return 0
    local w
    if w=$(open_window); then
        xdotool windowfocus --sync "$w" key Escape >/dev/null 2>&1
        sent=
    elif [ -z "$sent" ]; then
        xdotool windowsize "$window" 800 600 sleep 0.2 windowfocus --sync "$window" \
            key --window "$window" alt+x >/dev/null 2>&1
        sent=1
    fi
    return 1
}
wait_until 20 ended_on_alt_x ||
    fail "noxtel did not end on Alt+X$(w=$(open_window) && echo ": a window stays open ('$(xdotool getwindowname "$w")')")"
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "noxtel ended with status $status on Alt+X"
grep -qi "runtime error\|Sanitizer\|abort\|segmentation" "$work/log" && fail "noxtel reported a fault"
echo "noxtel took $events random events (seed $seed), kept a valid title ($final) and ended with status 0"
