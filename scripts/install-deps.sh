#!/usr/bin/env bash
# Installs the build and test tools catbox needs on Debian 12, only those that are missing.
set -euo pipefail

packages=(cmake g++ make ninja-build pkg-config nlohmann-json3-dev libglm-dev libbullet-dev librecast-dev libgtest-dev
          libbenchmark-dev
          # the desktop front end, and the display server its tests run in
          libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev libtinygltf-dev fonts-dejavu-core
          xvfb xauth libgl1-mesa-dri xdotool x11-utils
          # the hostile-file tests run the game under prlimit and setpriv
          util-linux
          # the fuzz targets: libFuzzer and the sanitizer runtimes come with clang
          clang-14 libclang-rt-14-dev
          # the format check
          clang-format-14)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages: ${missing[*]}; run as root or install sudo, or install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  "${missing[@]}"
