#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window build need.
# Skips apt-get entirely when everything is already present, so repeated runs are quick.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgl1-mesa-dri libegl-dev libgles-dev libgl-dev
  libstb-dev libbullet-dev librecast-dev nlohmann-json3-dev libcurl4-openssl-dev
  libsqlite3-dev sqlite3 libpolyclipping-dev libglu1-mesa-dev libmeshoptimizer-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick sox fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
