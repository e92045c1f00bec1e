#!/usr/bin/env bash
# The installer from the build's distribution folder, under an X server of its own (Xvfb):
# Install with the default folder creates it under drive C's folder, expands the three files byte
# for byte, writes the menu folder and its entries, and starts the program from the new folder,
# whose window shows. Every wait polls with a deadline; only processes this script started are
# stopped.
#   install_display_test.sh DIST NOXLZ NOXTEL [HELP-FILE [BWCC-LIBRARY]]
# (the built help file and library, "" while they are not built)
set -u
dist=$1 noxlz=$2 noxtel=$3 help=${4:-} library=${5:-}
work=$(mktemp -d)
app= started=
fail() { echo "FAIL: $*" >&2; [ -f "$work/log" ] && cat "$work/log" >&2; exit 1; }
overall=$((SECONDS + 100))
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cleanup() { stop "$started"; stop "$app"; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
for tool in xdotool msexpand desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# The distribution, with a stand-in for a piece whose target is not built yet.
mkdir -p "$work/dist"
cp "$dist"/* "$work/dist/" || fail "no distribution in $dist"
[ -x "$work/dist/install" ] || fail "no installer in $dist"
[ -f "$work/dist/NOXTEL.EX_" ] || fail "no NOXTEL.EX_ in $dist"
for piece in NOXTEL.HLP BWCC.DLL; do
    packed=${piece%?}_
    if [ ! -f "$work/dist/$packed" ]; then
        echo "note: $packed is not built yet; a stand-in file is installed in its place"
        head -c 4000 /dev/urandom >"$work/$piece"
        "$noxlz" compress "$work/$piece" "$work/dist/$packed" || fail "noxlz compress $piece"
    fi
done

export HOME=$work/home XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_RUNTIME_DIR=$work/runtime
unset NOXTEL_DRIVE_C XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# This display has no session bus; Qt is told so rather than left to try starting one.
export DBUS_SESSION_BUS_ADDRESS=disabled:
target=$HOME/.local/share/noxtel/drive_c/NOXTEL

start_xvfb --spy || fail "$xvfb_error"
export DISPLAY=$display

(cd "$work/dist" && exec env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY \
    ./install) >"$work/log" 2>&1 &
app=$!

# The windows called "Noxtel Install" that show: the installer's, and its message boxes.
shown() {
    local id n=0
    for id in $(xdotool search --onlyvisible --name '^Noxtel Install$' 2>/dev/null); do
        n=$((n + 1))
    done
    [ "$n" -ge "$1" ]
}
last_window() { xdotool search --onlyvisible --name '^Noxtel Install$' 2>/dev/null | tail -1; }
visible() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
gone() { ! visible "$1"; }
answer() { # what, key: wait for the question, then answer it
    local id
    wait_until 20 shown 2 || fail "no question $1"
    id=$(last_window)
    xdotool windowfocus --sync "$id" 2>/dev/null || fail "cannot focus the question $1"
    sleep 0.2
    xdotool key "$2"
    wait_until 10 gone "$id" || fail "the question $1 stayed"
}

wait_until 30 shown 1 || fail "the installer showed no window"

# A second installer of the same user says so and ends with status 1.
(cd "$work/dist" && exec env -u QT_QPA_PLATFORM -u QT_QPA_OFFSCREEN_NO_GLX -u WAYLAND_DISPLAY \
    ./install) >"$work/second.log" 2>&1 &
second=$!
wait_until 20 shown 2 || fail "the second installer said nothing"
refusal=$(last_window)
xdotool windowfocus --sync "$refusal" 2>/dev/null || fail "cannot focus the second installer's box"
sleep 0.2
xdotool key Return
wait_until 10 ended "$second" || { kill "$second"; fail "the second installer did not end"; }
wait "$second"
[ $? -eq 1 ] || fail "the second installer did not end with status 1"
running "$app" || fail "the first installer ended with the second"

xdotool windowfocus --sync "$(last_window)" 2>/dev/null || fail "cannot focus the installer"
sleep 0.2
xdotool key alt+i
answer "to create the program group" alt+y
answer "to start Noxtel" alt+y
wait_until 30 ended "$app" || fail "the installer did not end"
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "the installer ended with status $status"

# The three files, expanded byte for byte; the program is the one the build made.
for packed in NOXTEL.EX_ NOXTEL.HL_ BWCC.DL_; do
    case $packed in NOXTEL.EX_) name=NOXTEL.EXE ;; NOXTEL.HL_) name=NOXTEL.HLP ;; BWCC.DL_) name=BWCC.DLL ;; esac
    msexpand <"$work/dist/$packed" >"$work/peer" 2>/dev/null || fail "msexpand $packed"
    cmp -s "$work/peer" "$target/$name" || fail "$target/$name is not $packed expanded"
done
cmp -s "$noxtel" "$target/NOXTEL.EXE" || fail "NOXTEL.EXE is not the built noxtel"
[ -z "$help" ] || cmp -s "$help" "$target/NOXTEL.HLP" || fail "NOXTEL.HLP is not the built help file"
[ -z "$library" ] || cmp -s "$library" "$target/BWCC.DLL" || fail "BWCC.DLL is not the built library"

# The menu folder and its entries.
for file in "$HOME/.local/share/applications/noxtel-zerbo-noxtel-1-1.desktop" \
    "$HOME/.local/share/applications/noxtel-zerbo-noxtel-help.desktop" \
    "$HOME/.local/share/desktop-directories/noxtel-zerbo.directory"; do
    [ -f "$file" ] || fail "no $file"
    desktop-file-validate "$file" || fail "$file does not validate"
done
grep -q "^Exec=\"$target/NOXTEL.EXE\"$" "$HOME/.local/share/applications/noxtel-zerbo-noxtel-1-1.desktop" ||
    fail "the program's entry does not run $target/NOXTEL.EXE"
[ -f "$HOME/.config/menus/applications-merged/noxtel-zerbo.menu" ] || fail "no menu file"

# The program, started from the new folder, shows its window.
program_window() {
    local id pid
    for id in $(xdotool search --onlyvisible --class 'NOXTEL' 2>/dev/null); do
        pid=$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')
        if [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe")" = "$target/NOXTEL.EXE" ]; then
            started=$pid
            return 0
        fi
    done
    return 1
}
wait_until 30 program_window || fail "the installed program showed no window"
[ "$(readlink "/proc/$started/cwd")" = "$target" ] || fail "the program does not run in $target"
echo "installed into $target and started the program there"
