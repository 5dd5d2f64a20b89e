#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent: installs only what is missing; uses sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libglfw3-dev libimgui-dev libstb-dev libgtk-3-dev libgl-dev libgl1-mesa-dri libx11-dev libxrandr-dev
  libcairo2-dev librsvg2-dev libfreetype-dev libfontconfig-dev fonts-noto-cjk fonts-dejavu-core
  libpng-dev libturbojpeg0-dev libjpeg-dev libwebp-dev libzip-dev zlib1g-dev uuid-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev g++-mingw-w64-x86-64-posix
  xvfb xauth xdotool xclip libx11-6 libxtst6
  libvips-tools qpdf poppler-utils zip unzip python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
