#!/usr/bin/env bash
# The installer from the build's distribution folder, under an X server of its own (Xvfb):
# Install with the default folder creates it under drive C's folder, expands the three files byte
# for byte, writes the menu folder and its entries, and starts the program from the new folder,
# whose window shows. Both entries carry an icon and start with GLib's launcher, as a menu starts
# them. A second install over the first replaces each file whole (a new file, never written
# through a link planted in the folder); folder names with '%' or with characters outside the
# Windows character set are refused before anything is written; a distribution without BWCC.DL_
# ends with status 1 and leaves the installed files as they were; under a Turkish locale Alt+I
# installs and the program group is made. Every wait polls with a
# deadline; only processes this script started are stopped.
#   install_display_test.sh DIST NOXLZ NOXTEL [HELP-FILE [BWCC-LIBRARY]]
# (the built help file and library, "" while they are not built)
set -u
dist=$1 noxlz=$2 noxtel=$3 help=${4:-} library=${5:-}
work=$(mktemp -d)
app= started=
fail() { echo "FAIL: $*" >&2; [ -f "$work/log" ] && cat "$work/log" >&2; exit 1; }
overall=$((SECONDS + 160))
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cleanup() { stop "$started"; stop "$app"; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
for tool in xdotool msexpand desktop-file-validate gio; do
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
# Every program here shows on this script's X server, the ones a menu entry starts too.
unset QT_QPA_PLATFORM QT_QPA_OFFSCREEN_NO_GLX WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# This display has no session bus; Qt is told so rather than left to try starting one.
export DBUS_SESSION_BUS_ADDRESS=disabled:
target=$HOME/.local/share/noxtel/drive_c/NOXTEL

# The installer has no words of its own: --help prints the usage, any other word is refused with
# it and status 2, before a window could open (no display is given here).
for words in "--bogus" "stray" "-platform" "--help"; do
    want=2
    [ "$words" = --help ] && want=0
    (cd "$work/dist" && env -u DISPLAY ./install $words) >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq "$want" ] || fail "install $words exited with $status: $(cat "$work/err")"
    if [ "$want" -eq 2 ]; then
        head -1 "$work/err" | grep -q "^install: error: " || fail "install $words: $(cat "$work/err")"
        grep -q "^usage: install" "$work/err" || fail "install $words printed no usage"
    else
        grep -q "^usage: install" "$work/out" || fail "install --help printed no usage"
    fi
done

start_xvfb --spy || fail "$xvfb_error"
export DISPLAY=$display

start_installer() {
    (cd "$work/dist" && exec ./install) >"$work/log" 2>&1 &
    app=$!
}
start_installer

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
focus_installer() {
    xdotool windowfocus --sync "$(last_window)" 2>/dev/null || fail "cannot focus the installer"
    sleep 0.2
}
installer_ended() { # what: waits for the installer's end, which must be with status 0
    local status
    wait_until 30 ended "$app" || fail "$1 did not end"
    wait "$app"
    status=$?
    app=
    [ "$status" -eq 0 ] || fail "$1 ended with status $status"
}

# A second installer of the same user says so and ends with status 1.
(cd "$work/dist" && exec ./install) >"$work/second.log" 2>&1 &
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

focus_installer
xdotool key alt+i
answer "to create the program group" alt+y
answer "to start Noxtel" alt+y
installer_ended "the installer"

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
stop "$started"
started=

# Both entries carry the program's icon and start as a menu starts them, with GLib's launcher:
# the program, and the help file in the program's own help viewer.
entries=$HOME/.local/share/applications
for item in noxtel-1-1 noxtel-help; do
    icon=$(sed -n 's/^Icon=//p' "$entries/noxtel-zerbo-$item.desktop")
    [ -n "$icon" ] && [ -s "$icon" ] || fail "the entry $item has no icon file: '$icon'"
    grep -q "XPM" "$icon" || fail "the icon $icon is no picture"
done
gio launch "$entries/noxtel-zerbo-noxtel-1-1.desktop" >"$work/gio.log" 2>&1 ||
    fail "gio launch of the program's entry: $(cat "$work/gio.log")"
wait_until 30 program_window || fail "the program's entry started no window: $(cat "$work/gio.log")"
stop "$started"
started=
help_window() {
    local id pid
    for id in $(xdotool search --onlyvisible --name '^Help' 2>/dev/null); do
        pid=$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')
        if [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe")" = "$target/NOXTEL.EXE" ] &&
            tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "--help-file $target/NOXTEL.HLP"; then
            started=$pid
            return 0
        fi
    done
    return 1
}
gio launch "$entries/noxtel-zerbo-noxtel-help.desktop" >"$work/gio.log" 2>&1 ||
    fail "gio launch of the help entry: $(cat "$work/gio.log")"
wait_until 30 help_window || fail "the help entry showed no help viewer: $(cat "$work/gio.log")"
stop "$started"
started=
echo "both entries start with gio launch and carry an icon"

# A second install over the first, with a link planted under a target's name: each file is a new
# one with the built bytes, and the file the link named is left as it was.
inode=$(stat -c %i "$target/NOXTEL.EXE")
echo "not the installer's" >"$work/victim.txt"
rm "$target/NOXTEL.HLP"
ln -s "$work/victim.txt" "$target/NOXTEL.HLP"
start_installer
wait_until 30 shown 1 || fail "the second install showed no window"
focus_installer
xdotool key alt+i
answer "to use the existing folder" alt+y
answer "to create the program group" alt+n
answer "to start Noxtel" alt+n
installer_ended "the second install"
[ "$(cat "$work/victim.txt")" = "not the installer's" ] || fail "the install wrote through the link"
[ ! -L "$target/NOXTEL.HLP" ] || fail "NOXTEL.HLP is still the planted link"
[ "$(stat -c %i "$target/NOXTEL.EXE")" != "$inode" ] || fail "NOXTEL.EXE was rewritten in place"
cmp -s "$noxtel" "$target/NOXTEL.EXE" || fail "the new NOXTEL.EXE is not the built noxtel"
[ -z "$help" ] || cmp -s "$help" "$target/NOXTEL.HLP" || fail "the new NOXTEL.HLP is not the built one"
[ "$(ls -A "$target" | sort | tr '\n' ' ')" = "BWCC.DLL NOXTEL.EXE NOXTEL.HLP " ] ||
    fail "the folder holds more than the three files: $(ls -A "$target")"
echo "a second install replaced the files whole and left the planted link's file alone"

# Folder names that cannot be used: '%', refused with a message, and characters outside the
# Windows character set, which the field does not take (the text left, "C:\", names the drive's
# folder, which exists: No to its question ends the installer with nothing written).
drive=$HOME/.local/share/noxtel/drive_c
start_installer
wait_until 30 shown 1 || fail "the third installer showed no window"
focus_installer
xdotool key ctrl+a
xdotool type --delay 20 'C:\PCT 50%' || fail "xdotool cannot type"
xdotool key alt+i
answer "refusing the folder with %" Return
running "$app" || fail "the installer ended on a refused folder"
focus_installer
xdotool key ctrl+a
# (Typed as UTF-8 whatever the locale: in the C locale xdotool cannot read the letters.)
LC_ALL=C.UTF-8 xdotool type --delay 20 'C:\Жук' || fail "xdotool cannot type Cyrillic letters"
sleep 0.3
xdotool key alt+i
answer "to use the existing drive folder" alt+n
installer_ended "the installer answered No"
[ "$(ls -A "$drive")" = "NOXTEL" ] || fail "the refused folders made something: $(ls -A "$drive")"
echo "the folders with % and with Cyrillic letters were refused, nothing written"

# A distribution without BWCC.DL_ over the installed files: the box names the piece and why, the
# installer ends with status 1, and the three installed files are as they were.
mkdir "$work/partial"
cp "$work/dist/install" "$work/dist/NOXTEL.EX_" "$work/dist/NOXTEL.HL_" "$work/partial/"
before=$(cd "$target" && sha256sum BWCC.DLL NOXTEL.EXE NOXTEL.HLP && stat -c %i NOXTEL.EXE)
(cd "$work/partial" && exec ./install) >"$work/log" 2>&1 &
app=$!
wait_until 30 shown 1 || fail "the installer of the partial distribution showed no window"
focus_installer
xdotool key alt+i
answer "to use the existing folder" alt+y
answer "that BWCC.DL_ is missing" Return
wait_until 30 ended "$app" || fail "the installer of the partial distribution did not end"
wait "$app"
status=$?
app=
[ "$status" -ne 0 ] || fail "the installer of the partial distribution ended with status 0"
after=$(cd "$target" && sha256sum BWCC.DLL NOXTEL.EXE NOXTEL.HLP && stat -c %i NOXTEL.EXE)
[ "$before" = "$after" ] || fail "the partial distribution changed the installed files"
[ "$(ls -A "$target" | sort | tr '\n' ' ')" = "BWCC.DLL NOXTEL.EXE NOXTEL.HLP " ] ||
    fail "the partial distribution left more than the three files: $(ls -A "$target")"
echo "a distribution without BWCC.DL_ ended with status $status and left the installation as it was"

# Under a Turkish locale, where the C library's tolower('I') is not 'i': Alt+I installs, the
# program group's commands are understood and the group is made.
rm -f "$HOME"/.local/share/applications/noxtel-zerbo-*.desktop
(cd "$work/dist" && LC_ALL=tr_TR.UTF-8 exec ./install) >"$work/log" 2>&1 &
app=$!
wait_until 30 shown 1 || fail "the installer under tr_TR showed no window"
focus_installer
xdotool key alt+i
answer "to use the existing folder under tr_TR" alt+y
answer "to create the program group under tr_TR" alt+y
answer "to start Noxtel under tr_TR" alt+n
installer_ended "the installer under tr_TR"
for item in noxtel-1-1 noxtel-help; do
    [ -f "$HOME/.local/share/applications/noxtel-zerbo-$item.desktop" ] ||
        fail "under tr_TR the group has no entry $item: $(cat "$work/log")"
done
echo "under tr_TR.UTF-8 Alt+I installed and the program group was made"
