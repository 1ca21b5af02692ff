#!/usr/bin/env bash
# Installs what the game needs to build, run and test (Debian packages, only
# those missing), then configures and builds it into build/ (not with
# --no-build).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config python3
  qt6-base-dev libsdl2-mixer-dev libpng-dev timgm6mb-soundfont
  fonts-comic-neue fonts-liberation2
  libgtest-dev libbenchmark-dev nlohmann-json3-dev libssl-dev
  xvfb xauth xdg-utils
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = --no-build ] && exit 0

build_type=${NIBBET3_BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
ninja -C build
