#!/usr/bin/env bash
# Builds the page into WEB_BUILD with emscripten, beside the native build NATIVE_BUILD (whose
# noxsky the page's tests compare it with): the C libraries from Debian's source packages
# (build-libraries.sh), puppeteer-core for the tests (npm ci from tests/web's package-lock), the
# CMake build itself; prints where the page is.
# usage: build-page.sh WEB_BUILD NATIVE_BUILD
set -euo pipefail
web=$1
native=$2
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$web"
web=$(cd "$web" && pwd)
native=$(cd "$native" && pwd)
jobs=${NOXTEL_JOBS:-$(nproc)}
# emcc's optimiser needs Debian's JavaScript modules (acorn) on node's path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
NOXTEL_JOBS=$jobs bash "$top/tools/web/build-libraries.sh" "$web/deps/work" "$web/deps/prefix"

# puppeteer-core for the tests, at the version the lock file names.
node_dir=$web/node
mkdir -p "$node_dir"
if ! cmp -s "$top/tests/web/package-lock.json" "$node_dir/package-lock.json" ||
    [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    cp "$top/tests/web/package.json" "$top/tests/web/package-lock.json" "$node_dir/"
    (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi

export PKG_CONFIG_LIBDIR=$web/deps/prefix/lib/pkgconfig
if [ ! -f "$web/CMakeCache.txt" ]; then
    emcmake cmake -S "$top" -B "$web" -DCMAKE_BUILD_TYPE=Release \
        -DNOXTEL_WEB_DEPS="$web/deps/prefix" \
        -DNOXTEL_NATIVE_BUILD="$native" -DNOXTEL_NODE_MODULES="$node_dir/node_modules"
fi
cmake --build "$web" -j"$jobs"
page=$web/web/noxtel.html
echo "The page: $page ($(stat -c %s "$page") bytes). Open file://$page in a browser."
