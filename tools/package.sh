#!/usr/bin/env bash
# Makes the Debian package of noxtel and checks it.
#
#   tools/package.sh                 builds with Debian's hardening flags in build-package/,
#                                    makes build-package/noxtel_VERSION_ARCH.deb and runs lintian
#                                    (an error or a warning fails)
#   tools/package.sh --check BUILD   makes the package from an existing build folder, unpacks it
#                                    into a scratch root and runs noxsky and noxtel from there
#   tools/package.sh --chroot DIR    also installs the package into a fresh Debian 12 root made
#                                    with debootstrap in DIR (root only; downloads the base system
#                                    from Debian's archive), runs noxsky render there and noxtel
#                                    offscreen and under Xvfb, removes the package and checks that
#                                    nothing of it is left behind
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=build build=$top/build-package chroot=
case "${1:-}" in
"") ;;
--check) mode=check build=$(cd "${2:?--check needs a build folder}" && pwd) ;;
--chroot) chroot=${2:?--chroot needs a folder} ;;
*) echo "usage: $0 [--check BUILD | --chroot DIR]" >&2; exit 2 ;;
esac

say() { printf 'package: %s\n' "$*"; }
fail() { printf 'package: error: %s\n' "$*" >&2; exit 1; }

if [ "$mode" = build ]; then
    flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" 2>/dev/null || true; }
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOXTEL_TESTS=OFF -DNOXTEL_BENCH=OFF \
        -DCMAKE_C_FLAGS="$(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
        -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
    cmake --build "$build" -j"$(nproc)"
fi

# The package, made fresh from the build folder.
rm -f "$build"/noxtel_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack failed in $build"
deb=$(ls "$build"/noxtel_*.deb)
# Finished as Debian's own tools finish a package: the ELF files without the .comment and .note
# sections that only record the tools, and no ldconfig calls, which CPack adds for any shared
# object under /usr/lib (BWCC.DLL is the program's private module in its own folder, not a
# library of the system's).
tree=$build/deb-tree
rm -rf "$tree"
dpkg-deb -R "$deb" "$tree"
rm -f "$tree/DEBIAN/postinst" "$tree/DEBIAN/postrm"
while IFS= read -r -d '' f; do
    if [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' ')" = 7f454c46 ]; then
        objcopy --remove-section=.comment --remove-section=.note "$f" || fail "objcopy $f"
    fi
done < <(find "$tree" -path "$tree/DEBIAN" -prune -o -type f -print0)
(cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) \
    >"$tree/DEBIAN/md5sums"
dpkg-deb --root-owner-group --build "$tree" "$deb" >/dev/null || fail "dpkg-deb cannot pack $tree"
rm -rf "$tree"
say "made $deb"
if [ "$mode" = build ] && command -v lintian >/dev/null; then
    # Errors and warnings fail the build of the package; notes are shown.
    lintian --display-info --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true
    lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian found faults in $deb"
fi

# Runs the installed programs below ROOT (a folder whose usr/ holds the package's files, or "/"
# inside a chroot) with RUN as the way to run a command there.
check_programs() {
    local run=$1 usr=$2 work=$3
    $run env HOME="$work" XDG_RUNTIME_DIR="$work" "$usr/bin/noxsky" render --output "$work/sky.png" \
        --date 2024-01-15 --time 21:30 --layers all || fail "noxsky render failed"
    [ -s "$root_of_work/sky.png" ] || fail "noxsky render wrote no picture"
    # The window, offscreen: it must start and keep running until it is stopped.
    $run env HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
        timeout -s TERM 3 "$usr/bin/noxtel" 2>"$root_of_work/noxtel.err" &&
        fail "noxtel ended by itself" || [ $? -eq 124 ] || fail "noxtel failed to start"
    # Waiting in its message box is no start either.
    ! grep -q "custom-controls library" "$root_of_work/noxtel.err" ||
        fail "noxtel cannot load its library: $(cat "$root_of_work/noxtel.err")"
    say "noxsky render and noxtel run from $usr"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/noxtel usr/bin/noxsky usr/lib/noxtel/noxtel usr/lib/noxtel/noxhelp \
    usr/lib/noxtel/noxtel.hlp usr/lib/noxtel/BWCC.DLL \
    usr/share/applications/org.noxtel.Noxtel.desktop usr/share/man/man1/noxsky.1.gz; do
    [ -e "$scratch/root/$f" ] || fail "the package has no $f"
done
mkdir -m 700 "$scratch/work"
root_of_work=$scratch/work
check_programs "" "$scratch/root/usr" "$scratch/work"

if [ -n "$chroot" ]; then
    [ "$(id -u)" -eq 0 ] || fail "--chroot needs root"
    if [ ! -x "$chroot/usr/bin/apt-get" ]; then
        say "making a Debian 12 root in $chroot"
        debootstrap --variant=minbase bookworm "$chroot" >/dev/null
    fi
    mountpoint -q "$chroot/proc" || mount -t proc proc "$chroot/proc"
    trap 'umount "$chroot/proc" 2>/dev/null; rm -rf "$scratch"' EXIT
    cp "$deb" "$chroot/tmp/"
    before=$(chroot "$chroot" sh -c 'find /usr /etc /var/lib/dpkg/info -xdev | sort' | md5sum)
    chroot "$chroot" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" >/dev/null ||
        fail "apt-get install of the package failed in $chroot"
    rm -rf "$chroot/tmp/work" && mkdir -m 700 "$chroot/tmp/work"
    root_of_work=$chroot/tmp/work
    check_programs "chroot $chroot" /usr /tmp/work
    # And the window on a real X server there, as a user starts it.
    chroot "$chroot" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q xvfb xauth >/dev/null ||
        fail "cannot install xvfb in $chroot"
    chroot "$chroot" env HOME=/tmp/work XDG_RUNTIME_DIR=/tmp/work \
        timeout -s TERM 8 xvfb-run -a sh -c 'noxtel & sleep 4; kill -0 $! && kill $!' \
        >"$root_of_work/xvfb.out" 2>&1 || fail "noxtel did not run under Xvfb: $(cat "$root_of_work/xvfb.out")"
    say "noxtel runs under Xvfb in $chroot"
    chroot "$chroot" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q --autoremove xvfb xauth >/dev/null
    chroot "$chroot" sh -c 'test -f /usr/share/applications/org.noxtel.Noxtel.desktop' ||
        fail "no menu entry in $chroot"
    chroot "$chroot" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q --autoremove noxtel >/dev/null
    left=$(chroot "$chroot" sh -c 'ls -d /usr/lib/noxtel /usr/bin/noxtel /usr/bin/noxsky /usr/share/doc/noxtel 2>/dev/null' || true)
    [ -z "$left" ] || fail "removing the package left $left"
    after=$(chroot "$chroot" sh -c 'find /usr /etc /var/lib/dpkg/info -xdev | sort' | md5sum)
    [ "$before" = "$after" ] || say "note: the root differs from before the install (apt's own state)"
    say "installed, ran and removed in $chroot"
fi
