#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Idempotent and non-interactive; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  libgtest-dev googletest
  libavutil-dev ffmpeg
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libcurl4-openssl-dev libjsoncpp-dev zlib1g-dev libzip-dev libpugixml-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-noto-cjk xvfb xauth x11-utils imagemagick xdotool locales-all
  # the Windows command-line tools: cross compilers, and Wine to test them
  g++-mingw-w64-x86-64-posix wine wine64 unzip
  # the Windows setup program, and reading back the version information of Windows files
  nsis icoutils libimage-exiftool-perl
  time bc
  help2man man-db desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl appstream
  dpkg-dev fakeroot file lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
