#!/usr/bin/env bash
# noxtel without a display says how to draw the map headless and exits non-zero; under a real X
# server (Xvfb) it starts, shows its window and keeps running until it is stopped.
# Every wait polls with a deadline, and only the processes this script started are stopped.
set -u
noxtel=$1
work=$(mktemp -d)
app=
fail() { echo "FAIL: $*" >&2; exit 1; }
# Polls get deadlines, and the script its own: the whole test ends within 55 s (and ctest stops it
# at 90).
overall=$((SECONDS + 55))
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cleanup() { stop "$app"; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT

# Runs noxtel where it has no display to use: it must say so and exit with status 1.
expect_no_display() { # what, then the environment noxtel runs in
    local what=$1 out status
    shift
    out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout -k 5 20 "$noxtel" 2>&1)
    status=$?
    [ "$status" -ne 124 ] || fail "noxtel $what did not end: $out"
    [ "$status" -eq 1 ] || fail "noxtel $what exited with status $status, not 1: $out"
    grep -q "noxsky render" <<<"$out" || fail "noxtel $what: the message does not name noxsky render: $out"
    message=$out
}

expect_no_display "without a display" -u DISPLAY
out=$message
# A display that no server answers is no display either.
expect_no_display "with an unreachable display" DISPLAY=:999

# A platform plugin that cannot start is no display either: Qt's abort becomes the message.
expect_no_display "on an unknown platform" QT_QPA_PLATFORM=unknown DISPLAY=:999
expect_no_display "on Wayland without a compositor" QT_QPA_PLATFORM=wayland \
    WAYLAND_DISPLAY=nonexistent XDG_RUNTIME_DIR="$work"
grep -q "cannot start Qt's display platform 'wayland'" <<<"$message" ||
    fail "noxtel on Wayland without a compositor: $message"

# A server that refuses us (it wants a cookie we do not have) is no display either.
xauth -f "$work/cookie" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
start_xvfb --refusing -auth "$work/cookie" || fail "$xvfb_error"
expect_no_display "refused by the display" XAUTHORITY="$work/none" DISPLAY="$display"
stop_xvfb

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/runtime}
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# This display has no session bus; Qt is told so rather than left to try starting one.
export DBUS_SESSION_BUS_ADDRESS=disabled:
window_id() {
    xwininfo -display "$display" -root -tree 2>/dev/null |
        awk '/\("noxtel" "noxtel"\)/ { print $1; exit }'
}
window_shown() {
    local id
    id=$(window_id)
    [ -n "$id" ] && xwininfo -display "$display" -id "$id" 2>/dev/null |
        grep -q "Map State: IsViewable"
}
shown_or_ended() { window_shown || ended "$app"; }
# Starts noxtel (extra arguments go to it) and waits for its window. With `resetting` set, a
# start that finds the server still resetting is made again a moment later (below).
start_noxtel() {
    local try
    for try in 1 2 3 4 5 6; do
        env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY DISPLAY="$display" \
            "$noxtel" "$@" >"$work/log" 2>&1 &
        app=$!
        wait_until 30 shown_or_ended || fail "noxtel showed no window within 30 s: $(cat "$work/log")"
        running "$app" && return 0
        wait "$app"
        status=$?
        app=
        [ -n "${resetting:-}" ] && [ "$status" -eq 1 ] &&
            grep -q "cannot connect to the display" "$work/log" || break
        sleep 0.5
    done
    fail "noxtel $* did not keep running under Xvfb (status $status): $(cat "$work/log")"
}
stop_noxtel() {
    kill "$app"
    wait_until 20 ended "$app" || fail "noxtel did not end within 20 s of being stopped"
    wait "$app" 2>/dev/null
    app=
    grep -qi "could not connect\|abort\|segmentation\|runtime error\|Sanitizer" "$work/log" &&
        fail "noxtel under Xvfb: $(cat "$work/log")"
}

# Under a server that lets us in, noxtel shows its window, of its own class, and keeps running;
# stopped, it ends.
start_xvfb || fail "$xvfb_error"
start_noxtel
stop_noxtel
# A window far larger than the screen and its framebuffer, then 1 pixel wide and back.
command -v xdotool >/dev/null || fail "xdotool is not installed (package xdotool)"
start_noxtel -qwindowgeometry 99999x99999
id=$(window_id)
DISPLAY=$display xdotool windowsize "$id" 1 400
DISPLAY=$display xdotool windowsize "$id" 800 600
sleep 0.5
running "$app" || fail "noxtel ended after being resized: $(cat "$work/log")"
stop_noxtel
stop_xvfb

# A server that resets when its last client leaves: the display check must not be that client
# (it keeps its connection until Qt has its own), or Qt's connection is sometimes refused.
# The server refuses clients while it resets. No client can watch for the end of a reset without
# causing another one, so the waits here are pauses, not polls; under load a reset can outlast
# one, and noxtel's display check then cannot connect at all: that start is made again. The fault
# looked for shows otherwise: the check connects, and then Qt's own connection is refused.
start_xvfb --reset || fail "$xvfb_error"
resetting=1
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
    start_noxtel
    stop_noxtel
    sleep 0.5 # the server now resets
done
stop_xvfb
echo "noxtel ran under Xvfb and without a display said: $out"
