#!/usr/bin/env bash
# Installs the web build's toolchain (Debian's emscripten) and the browser its tests drive, then
# builds the libraries the game links (Bullet, Recast/Detour) to WebAssembly from Debian's source
# packages. Everything built is cached under $CATBOX_WEB_CACHE (default ~/.cache/catbox-web) and
# only what is missing is installed or built again. Prints nothing when all is in place.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${CATBOX_WEB_CACHE:-$HOME/.cache/catbox-web}"
sysroot="$cache/sysroot"
source "$root/scripts/jobs.sh"
jobs="$(catbox_jobs)"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then as_root=(sudo); fi
fi
apt_install() {
  local missing=()
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] && [ ${#as_root[@]} -eq 0 ]; then
    echo "web-deps: missing packages: ${missing[*]}; install them with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "web-deps: installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The compiler, its optimiser's parser, the browser, the headers the game uses as they are, the
# font the UI draws with, and what `apt-get source` unpacks with.
apt_install emscripten node-acorn chromium-headless-shell nlohmann-json3-dev libglm-dev libstb-dev \
  libtinygltf-dev fonts-dejavu-core dpkg-dev cmake make

# `apt-get source` needs a deb-src entry for the mirror the binary packages come from.
ensure_sources() {
  if apt-get source --print-uris bullet >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/catbox-web-src.sources
  local uri suites
  uri="$(grep -h -m1 -E '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | awk '{print $2}')"
  uri="${uri:-http://deb.debian.org/debian}"
  suites="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  echo "web-deps: adding source packages from $uri to $list" >&2
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suites" | "${as_root[@]}" tee "$list" >/dev/null
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# Unpacks Debian's source package $1 under $cache/src and prints its folder.
unpack() {
  local pkg="$1" dir
  mkdir -p "$cache/src/$pkg"
  dir="$(find "$cache/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  if [ -z "$dir" ]; then
    ensure_sources
    (cd "$cache/src/$pkg" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    dir="$(find "$cache/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  fi
  echo "$dir"
}

if [ ! -f "$sysroot/lib/libBulletDynamics.a" ]; then
  src="$(unpack bullet)"
  echo "web-deps: building Bullet from $src"
  emcmake cmake -S "$src" -B "$cache/build/bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sysroot" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DCMAKE_CXX_FLAGS="-O3" > "$cache/bullet.log"
  cmake --build "$cache/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >> "$cache/bullet.log"
  mkdir -p "$sysroot/lib" "$sysroot/include/bullet"
  find "$cache/build/bullet/src" -name 'lib*.a' -exec cp {} "$sysroot/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$sysroot/include/bullet/" \;)
fi

if [ ! -f "$sysroot/lib/libDetourCrowd.a" ]; then
  src="$(unpack recastnavigation)"
  echo "web-deps: building Recast/Detour from $src"
  mkdir -p "$sysroot/lib" "$sysroot/include/recastnavigation" "$cache/build/recast"
  for lib in Recast Detour DetourCrowd; do
    objs=()
    for f in "$src/$lib"/Source/*.cpp; do
      o="$cache/build/recast/$lib-$(basename "$f" .cpp).o"
      em++ -O3 -std=c++14 -I"$src/Recast/Include" -I"$src/Detour/Include" \
        -I"$src/DetourCrowd/Include" -c "$f" -o "$o"
      objs+=("$o")
    done
    emar rcs "$sysroot/lib/lib$lib.a" "${objs[@]}"
    cp "$src/$lib"/Include/*.h "$sysroot/include/recastnavigation/"
  done
fi

# Header-only libraries, copied so that the WebAssembly build never sees the host's /usr/include.
if [ ! -d "$sysroot/include/nlohmann" ]; then
  mkdir -p "$sysroot/include"
  cp -r /usr/include/nlohmann /usr/include/glm "$sysroot/include/"
  mkdir -p "$sysroot/include/stb"
  cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_rect_pack.h "$sysroot/include/stb/"
fi
if [ ! -f "$sysroot/include/tiny_gltf.h" ]; then
  cp /usr/include/tiny_gltf.h "$sysroot/include/"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$sysroot/include/stb/"
fi

# The browser tests' driver: puppeteer-core from npm, kept beside the libraries.
if [ ! -d "$cache/node/node_modules/puppeteer-core" ]; then
  echo "web-deps: installing puppeteer-core into $cache/node"
  mkdir -p "$cache/node"
  (cd "$cache/node" && npm install --silent --no-audit --no-fund puppeteer-core@22 >/dev/null)
fi
