#!/usr/bin/env bash
# Builds the C libraries the page needs (zlib, libpng, FreeType) with emscripten from Debian's
# own source packages, into PREFIX, and GoogleTest from the sources Debian's libgtest-dev installs
# (/usr/src/googletest), for the native tests that also run under node. The sources come through apt-get source with a source list of
# our own (nothing in /etc changes); emscripten's ports, which download, are not used. Runs once:
# a library already in PREFIX is not built again.
# usage: build-libraries.sh WORK_DIR PREFIX
set -euo pipefail
work=$1
prefix=$2
mkdir -p "$work" "$prefix"
work=$(cd "$work" && pwd)
prefix=$(cd "$prefix" && pwd)
jobs=${NOXTEL_JOBS:-6}
if [ -f "$prefix/lib/libfreetype.a" ] && [ -f "$prefix/lib/libpng16.a" ] &&
    [ -f "$prefix/lib/libz.a" ] && [ -f "$prefix/lib/libgtest.a" ]; then
    exit 0
fi

# The source list: deb-src of the archive and suite this machine installs from.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
apt_opts=(-o "Dir::Etc::sourcelist=$work/sources.list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian $suite main" >"$work/sources.list"
cd "$work"
if ! ls zlib_*.orig.tar.* libpng1.6_*.orig.tar.* freetype_*.orig.tar.xz >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" update -q
    apt-get "${apt_opts[@]}" source --download-only zlib libpng1.6 freetype
fi

unpack() { # unpack NAME TARBALL: into a fresh folder NAME
    rm -rf "$1"
    mkdir "$1"
    tar -xf "$2" -C "$1" --strip-components=1
}

if [ ! -f "$prefix/lib/libz.a" ]; then
    unpack zlib zlib_*.orig.tar.*
    (cd zlib && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" install)
fi
if [ ! -f "$prefix/lib/libpng16.a" ]; then
    unpack libpng libpng1.6_*.orig.tar.*
    emcmake cmake -S libpng -B libpng/build -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    cmake --build libpng/build -j"$jobs"
    cmake --install libpng/build
fi
if [ ! -f "$prefix/lib/libfreetype.a" ]; then
    unpack freetype "$(ls freetype_*.orig.tar.xz | grep -v -- -ft2)"
    emcmake cmake -S freetype -B freetype/build -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    cmake --build freetype/build -j"$jobs"
    cmake --install freetype/build
fi
if [ ! -f "$prefix/lib/libgtest.a" ]; then
    emcmake cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
        -DCMAKE_CXX_FLAGS=-fexceptions
    cmake --build "$work/googletest" -j"$jobs"
    cmake --install "$work/googletest"
fi
