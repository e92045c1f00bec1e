#!/usr/bin/env bash
# noxtel without a display says how to draw the map headless and exits non-zero; under a real X
# server (Xvfb) it starts, shows its window and keeps running until it is stopped.
set -u
noxtel=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$noxtel" 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "noxtel without a display exited 0"
[ "$status" -lt 128 ] || fail "noxtel without a display crashed (status $status): $out"
grep -q "noxsky render" <<<"$out" || fail "the message does not name noxsky render: $out"

# A display that no server answers is no display either.
out2=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:999 "$noxtel" 2>&1)
status=$?
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "noxtel with an unreachable display: status $status: $out2"
grep -q "noxsky render" <<<"$out2" || fail "the message does not name noxsky render: $out2"

command -v xvfb-run >/dev/null || fail "xvfb-run is not installed (package xvfb)"

# A server that refuses us (it wants a cookie we do not have) is no display either.
work=$(mktemp -d)
xauth -f "$work/cookie" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
Xvfb -displayfd 3 -auth "$work/cookie" 3>"$work/number" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do [ -s "$work/number" ] && break; sleep 0.1; done
number=$(cat "$work/number")
[ -n "$number" ] || fail "Xvfb did not start"
out3=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XAUTHORITY="$work/none" DISPLAY=":$number" \
    "$noxtel" 2>&1)
status=$?
kill "$server"
wait "$server" 2>/dev/null
rm -rf "$work"
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "noxtel refused by the display: status $status: $out3"
grep -q "noxsky render" <<<"$out3" || fail "the message does not name noxsky render: $out3"
log=$(mktemp)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX \
    xvfb-run -a -s "-screen 0 1024x768x24" "$noxtel" >"$log" 2>&1 &
runner=$!
# The noxtel that this xvfb-run started (not one of another run): a descendant of the runner.
descendant_noxtel() {
    local child
    for child in $(pgrep -P "$1"); do
        if [ "$(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null)" = "$noxtel " ]; then
            echo "$child"
            return 0
        fi
        descendant_noxtel "$child" && return 0
    done
    return 1
}
sleep 3
# noxtel must still be running.
pid=$(descendant_noxtel "$runner" || true)
if [ -z "$pid" ]; then
    kill "$runner" 2>/dev/null
    wait "$runner"
    fail "noxtel did not keep running under Xvfb (status $?): $(cat "$log")"
fi
kill "$pid"
# xvfb-run ends once noxtel has; make sure of it so that the test cannot hang.
for _ in $(seq 50); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
kill "$runner" 2>/dev/null
wait "$runner" 2>/dev/null
grep -qi "could not connect\|abort\|segmentation" "$log" && fail "noxtel under Xvfb: $(cat "$log")"
rm -f "$log"
echo "noxtel ran under Xvfb and without a display said: $out"
