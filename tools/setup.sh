#!/usr/bin/env bash
# Installs what is missing, builds, and then starts noxtel (`run`) or runs every test (`test`).
# Idempotent: with everything installed and built it only checks and rebuilds what changed.
set -euo pipefail
mode=${1:-}
case "$mode" in
run | test) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

mapfile -t wanted < <(grep -vE '^\s*(#|$)' tools/debian-packages.txt)
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    install=(apt-get install -y -q "${missing[@]}")
    if [ "$(id -u)" -eq 0 ]; then
        as_root=(env DEBIAN_FRONTEND=noninteractive)
    elif command -v sudo >/dev/null; then
        # sudo resets the environment; the front end is passed through env so that no debconf
        # question can stop the install.
        as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
    else
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them as root, then run this script again:" >&2
        echo "    apt-get update && DEBIAN_FRONTEND=noninteractive ${install[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" "${install[@]}"
fi

build=${NOXTEL_BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"

if [ "$mode" = test ]; then
    export QT_QPA_PLATFORM=offscreen QT_QPA_OFFSCREEN_NO_GLX=1
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
        export XDG_RUNTIME_DIR
    fi
    chmod 700 "$XDG_RUNTIME_DIR"
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
elif [ -x "$build/window/noxtel" ]; then
    exec "$build/window/noxtel"
else
    echo "Built. The noxtel window is not part of this build yet; the tests run with: bash tools/setup.sh test"
fi
