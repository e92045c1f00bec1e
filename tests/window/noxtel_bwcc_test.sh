#!/usr/bin/env bash
# noxtel loads BWCC.DLL from its own folder. Copied into a folder of its own, without the library,
# with a file of that name that is no library, the library cut short, built for another machine,
# a folder or a named pipe of that name, with a library of another version or one without the
# registration entry, it shows a message box that names the file and the reason,
# says the same on standard error and, once the box is closed, exits with status 1. With a copy
# of the real library beside it, it starts and keeps running. Only processes this script started
# are stopped.
set -u
# The reasons are matched in English; the character type (case folding) stays the user's.
if [ -n "${LC_ALL:-}" ]; then
    export LC_CTYPE=$LC_ALL LC_MESSAGES=C
    unset LC_ALL
fi
noxtel=$1
library=$2
other_version=$3
no_register=$4
work=$(mktemp -d)
app=
fail() { echo "FAIL: $*" >&2; exit 1; }
overall=$((SECONDS + 100))
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cleanup() { stop "$app"; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT

command -v xdotool >/dev/null || fail "xdotool is not installed (package xdotool)"
start_xvfb --spy || fail "$xvfb_error"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

box() { # the visible message box's window id
    DISPLAY=$display xdotool search --onlyvisible --name '^Noxtel$' 2>/dev/null | head -1
}
box_shown() { [ -n "$(box)" ] || ended "$app"; }

# Runs the copy of noxtel in folder $1 and expects the message box, the text $2 on standard
# error, and status 1 after Enter closes the box.
expect_refusal() {
    local folder=$1 text=$2 id status
    env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY DISPLAY="$display" \
        "$folder/noxtel" >"$folder/log" 2>&1 &
    app=$!
    wait_until 30 box_shown || fail "$folder: no message box within 30 s: $(cat "$folder/log")"
    ended "$app" && fail "$folder: noxtel ended without waiting for its message box: $(cat "$folder/log")"
    id=$(box)
    DISPLAY=$display xdotool windowfocus --sync "$id" key Return
    wait_until 20 ended "$app" || fail "$folder: noxtel did not end after its message box was closed"
    wait "$app"
    status=$?
    app=
    [ "$status" -eq 1 ] || fail "$folder: status $status, expected 1: $(cat "$folder/log")"
    grep -qF "$text" "$folder/log" || fail "$folder: the message lacks '$text': $(cat "$folder/log")"
    grep -qF "BWCC.DLL in its own folder, $folder." "$folder/log" ||
        fail "$folder: the message does not name the folder: $(cat "$folder/log")"
    grep -qi "segmentation\|abort" "$folder/log" && fail "$folder: $(cat "$folder/log")"
    return 0
}

mkdir "$work/missing" "$work/broken" "$work/whole"
cp "$noxtel" "$work/missing/noxtel"
expect_refusal "$work/missing" "$work/missing/BWCC.DLL: No such file or directory"

# Cut short, the loader would map the library past the file's end and the program die of SIGBUS.
size=$(stat -c %s "$library")
for cut in 64 1000 16384 $((size / 2)); do
    mkdir "$work/cut$cut"
    cp "$noxtel" "$work/cut$cut/noxtel"
    head -c "$cut" "$library" >"$work/cut$cut/BWCC.DLL"
    expect_refusal "$work/cut$cut" "$work/cut$cut/BWCC.DLL: it is cut short ($cut bytes)"
done

# Another machine's library: its header's machine number (bytes 18 and 19) changed.
mkdir "$work/machine" "$work/pipe" "$work/folder"
cp "$noxtel" "$work/machine/noxtel"
cp "$library" "$work/machine/BWCC.DLL"
machine=$(od -An -tu2 -j18 -N2 "$library" | tr -d ' ')
if [ "$machine" = 183 ]; then other='\x3e\x00'; else other='\xb7\x00'; fi
printf "$other" | dd of="$work/machine/BWCC.DLL" bs=1 seek=18 conv=notrunc status=none
expect_refusal "$work/machine" "BWCC.DLL: it is built for another architecture"

# A named pipe would block the start before any window; a folder is said to be one.
cp "$noxtel" "$work/pipe/noxtel"
mkfifo "$work/pipe/BWCC.DLL"
expect_refusal "$work/pipe" "$work/pipe/BWCC.DLL: it is not a regular file"
cp "$noxtel" "$work/folder/noxtel"
mkdir "$work/folder/BWCC.DLL"
expect_refusal "$work/folder" "$work/folder/BWCC.DLL: it is a folder"

cp "$noxtel" "$work/broken/noxtel"
echo "This is not a library." >"$work/broken/BWCC.DLL"
expect_refusal "$work/broken" "The custom-controls library BWCC.DLL cannot be loaded."

mkdir "$work/version" "$work/entry"
cp "$noxtel" "$work/version/noxtel"
cp "$other_version" "$work/version/BWCC.DLL"
expect_refusal "$work/version" "The custom-controls library BWCC.DLL is version 0.1; noxtel needs 1.0."

cp "$noxtel" "$work/entry/noxtel"
cp "$no_register" "$work/entry/BWCC.DLL"
expect_refusal "$work/entry" "The file BWCC.DLL is not the custom-controls library: it has no BWCCRegister entry."

# With both files, from a folder of its own, noxtel starts and shows its window.
cp "$noxtel" "$library" "$work/whole/"
env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY DISPLAY="$display" \
    "$work/whole/noxtel" >"$work/whole/log" 2>&1 &
app=$!
main_shown() {
    DISPLAY=$display xdotool search --onlyvisible --class '^noxtel$' >/dev/null 2>&1 || ended "$app"
}
wait_until 30 main_shown || fail "noxtel with its library showed no window: $(cat "$work/whole/log")"
ended "$app" && fail "noxtel with its library ended: $(cat "$work/whole/log")"
[ -z "$(box)" ] || fail "noxtel with its library showed a message box: $(cat "$work/whole/log")"
stop "$app"
app=
echo "noxtel refused a missing, a broken, a cut, a foreign, a pipe, a folder, an other version and an incomplete BWCC.DLL and ran with its own"
