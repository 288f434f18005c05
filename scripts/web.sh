#!/usr/bin/env bash
# The browser version. `scripts/web.sh build` builds it into build/web/ (index.html beside its
# WebAssembly, its JavaScript and the packed assets); `scripts/web.sh` builds it and serves it on
# http://127.0.0.1:PORT/ (PORT from CATBOX_WEB_PORT, default 8080), printing the address.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/jobs.sh
what="${1:-serve}"
case "$what" in
  build|serve) ;;
  *) echo "usage: scripts/web.sh [build|serve]" >&2; exit 2 ;;
esac

bash scripts/web-deps.sh
cache="${CATBOX_WEB_CACHE:-$HOME/.cache/catbox-web}"
# Emscripten's optimiser needs Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if [ ! -f build/web-cmake/CMakeCache.txt ]; then
  emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DCATBOX_TESTS=OFF \
    -DCATBOX_BENCH=OFF -DCATBOX_WEB_SYSROOT="$cache/sysroot" >/dev/null
fi
cmake --build build/web-cmake -j "$(catbox_jobs)" --target catbox_web
mkdir -p build/web
cp build/web-cmake/catbox.js build/web-cmake/catbox.wasm build/web-cmake/catbox.data build/web/
cp platform/web/page/index.html platform/web/page/page.js build/web/
echo "web: built build/web/ ($(du -sh build/web | cut -f1))" >&2

if [ "$what" = serve ]; then
  exec node platform/web/serve.mjs build/web "${CATBOX_WEB_PORT:-8080}"
fi
