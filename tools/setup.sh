#!/usr/bin/env bash
# Installs what is missing, builds, and then starts noxtel (`run`), runs every test (`test`),
# builds the web page (`web`, printing where it is; `web-test` also runs the page's tests), or
# runs everything CI runs (`ci`): the tests (a second time in the C locale), the page and its
# tests, then the whole suite again built with clang under AddressSanitizer (leak checker on) and
# UndefinedBehaviorSanitizer, then every fuzz target for a few seconds. Idempotent: with
# everything installed and built it only checks and rebuilds what changed.
set -euo pipefail
mode=${1:-}
case "$mode" in
run | test | ci | web | web-test) ;;
*)
    echo "usage: $0 run|test|ci|web|web-test" >&2
    exit 2
    ;;
esac
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

lists=(tools/debian-packages.txt)
case "$mode" in
ci | web | web-test) lists+=(tools/debian-packages-web.txt) ;;
esac
mapfile -t wanted < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm comes with Debian's nodejs in a package of its own, and with other builds of node in the
# same package: installed only when there is none.
case "$mode" in
ci | web | web-test) command -v npm >/dev/null || missing+=(npm) ;;
esac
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

# Some tests run under a Turkish locale, where the C library's tolower('I') is not 'i'.
if ! locale -a 2>/dev/null | grep -qiE '^tr_TR\.utf-?8$'; then
    if [ "$(id -u)" -eq 0 ]; then
        localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
    elif command -v sudo >/dev/null; then
        sudo localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
    else
        echo "The locale tr_TR.UTF-8 is missing; as root, run: localedef -i tr_TR -f UTF-8 tr_TR.UTF-8" >&2
        exit 1
    fi
fi

build=${NOXTEL_BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"

# The page: a second build with emscripten from the same sources (tools/web/build-page.sh), and
# its tests in headless Chromium, which compare it with this build's noxsky.
if [ "$mode" = web ] || [ "$mode" = web-test ] || [ "$mode" = ci ]; then
    web=${NOXTEL_WEB_BUILD_DIR:-$build-web}
    bash tools/web/build-page.sh "$web" "$build"
    if [ "$mode" != web ]; then
        ctest --test-dir "$web" --output-on-failure --no-tests=error -j"$(nproc)"
    fi
fi

if [ "$mode" = test ] || [ "$mode" = ci ]; then
    export QT_QPA_PLATFORM=offscreen QT_QPA_OFFSCREEN_NO_GLX=1
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
        export XDG_RUNTIME_DIR
    fi
    chmod 700 "$XDG_RUNTIME_DIR"
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
fi
if [ "$mode" = ci ]; then
    # Once more without a UTF-8 locale, as a default container or `su - user` runs them.
    (
        for variable in $(env | sed -n 's/^\(LC_[A-Z_]*\|LANG\|LANGUAGE\)=.*/\1/p'); do
            unset "$variable"
        done
        export LC_ALL=C
        ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
    )
    # The same suite built with clang and the sanitizers; the first report fails its test.
    checked=${NOXTEL_SANITIZE_BUILD_DIR:-$build-sanitize}
    [ -f "$checked/CMakeCache.txt" ] ||
        cmake -S . -B "$checked" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
            -DCMAKE_CXX_COMPILER=clang++ -DNOXTEL_SANITIZE=ON -DNOXTEL_BENCH=OFF
    cmake --build "$checked" -j"$(nproc)"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$top/tools/lsan-suppressions.txt:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$checked" --output-on-failure --no-tests=error -j"$(nproc)"
    # Each fuzz target for a few seconds from its seed corpus (tools/fuzz.sh for longer runs).
    export NOXTEL_FUZZ_BUILD_DIR=${NOXTEL_FUZZ_BUILD_DIR:-$(cd "$build" && pwd)-fuzz}
    mkdir -p "$NOXTEL_FUZZ_BUILD_DIR"
    for target in $(bash tools/fuzz.sh --list); do
        echo "Fuzzing $target"
        bash tools/fuzz.sh "$target" "${NOXTEL_FUZZ_SECONDS:-10}" 2>"$NOXTEL_FUZZ_BUILD_DIR/$target.log" ||
            { tail -50 "$NOXTEL_FUZZ_BUILD_DIR/$target.log"; exit 1; }
    done
fi
if [ "$mode" = run ]; then
    exec "$build/window/noxtel"
fi
