# shellcheck shell=bash
# Sourced (bash) by the scripts that run a program under an X server of their own: starting Xvfb
# on a free display, polling with deadlines, and stopping only the processes the script started.
#
#   overall=$((SECONDS + N))   the script's own deadline: no wait_until waits past it (optional)
#   wait_until SECONDS COMMAND...
#                              polls COMMAND until it succeeds; returns 1 once SECONDS (or the
#                              script's deadline) have passed
#   running PID, ended PID     whether the process is still there
#   stop PID                   ends a process (killed if it does not end within 5 s) and reaps it;
#                              an empty PID is nothing to stop
#   start_xvfb [--reset] [--refusing] [--spy] [XVFB-ARGUMENTS...]
#                              starts Xvfb on a free display and sets `display` (":N") and
#                              `xvfb_pid`; returns 1 with the reason in `xvfb_error`. The server
#                              does not reset when its last client leaves, unless --reset. It is
#                              asked until it answers a client, unless --refusing (a server that
#                              wants a cookie refuses every client, which is what it is started
#                              for). --spy keeps another client connected, as a desktop's would
#                              (its process is `xvfb_spy_pid`).
#   stop_xvfb                  stops the spy and the server (nothing when none runs)
#
# The helper sets no trap: the script's own EXIT trap calls stop for its programs and stop_xvfb.
# It works under `set -eu` as well.

xvfb_pid= xvfb_spy_pid= xvfb_error= xvfb_number=
display=

wait_until() {
    local deadline=$((SECONDS + $1))
    [ -z "${overall:-}" ] || [ "$deadline" -le "$overall" ] || deadline=$overall
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}
running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }
stop() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait_until 5 ended "$1" || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

xvfb_answers() { xwininfo -display "$display" -root >/dev/null 2>&1; }

start_xvfb() {
    local noreset=-noreset refusing= spy=
    while [ $# -gt 0 ]; do
        case $1 in
        --reset) noreset= ;;
        --refusing) refusing=1 ;;
        --spy) spy=1 ;;
        *) break ;;
        esac
        shift
    done
    local tool
    for tool in Xvfb xwininfo ${spy:+xprop}; do
        command -v "$tool" >/dev/null || {
            xvfb_error="$tool is not installed (packages xvfb, x11-utils)"
            return 1
        }
    done
    # Xvfb writes the number of the display it took to descriptor 3 once it listens.
    xvfb_number=$(mktemp)
    Xvfb -displayfd 3 $noreset -screen 0 1024x768x24 "$@" 3>"$xvfb_number" >/dev/null 2>&1 &
    xvfb_pid=$!
    if ! wait_until 20 test -s "$xvfb_number"; then
        rm -f "$xvfb_number"
        xvfb_error="Xvfb did not start"
        return 1
    fi
    display=":$(cat "$xvfb_number")"
    rm -f "$xvfb_number"
    xvfb_number=
    if [ -z "$refusing" ]; then
        # The number is announced as the server starts listening; it is also asked until it
        # answers a client, so that a slow start under load is not taken for the program's fault.
        wait_until 20 xvfb_answers || {
            xvfb_error="Xvfb on $display does not answer"
            return 1
        }
        # A resetting server resets as that client leaves, and refuses clients until it is done.
        # No client can watch for the end of the reset without causing another one, so this
        # wait is a pause, not a poll.
        [ -n "$noreset" ] || sleep 0.5
    fi
    if [ -n "$spy" ]; then
        xprop -display "$display" -root -spy >/dev/null 2>&1 &
        xvfb_spy_pid=$!
    fi
    return 0
}

stop_xvfb() {
    stop "$xvfb_spy_pid"
    xvfb_spy_pid=
    stop "$xvfb_pid"
    xvfb_pid=
    [ -z "$xvfb_number" ] || rm -f "$xvfb_number"
    xvfb_number=
}
