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
log=$(mktemp)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX \
    xvfb-run -a -s "-screen 0 1024x768x24" "$noxtel" >"$log" 2>&1 &
runner=$!
sleep 3
# noxtel, started by this xvfb-run, must still be running.
pid=$(pgrep -f -n -- "^$noxtel\$" || true)
if [ -z "$pid" ]; then
    wait "$runner"
    fail "noxtel did not keep running under Xvfb (status $?): $(cat "$log")"
fi
kill "$pid"
wait "$runner" 2>/dev/null
grep -qi "could not connect\|abort\|segmentation" "$log" && fail "noxtel under Xvfb: $(cat "$log")"
rm -f "$log"
echo "noxtel ran under Xvfb and without a display said: $out"
