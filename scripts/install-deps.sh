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
  # the drag source that drops files on the windows in the tests
  libx11-dev
  # the Windows command-line tools: cross compilers, and Wine to test them
  g++-mingw-w64-x86-64-posix wine wine64 unzip
  # the Windows setup program, and reading back the version information of Windows files and shortcuts
  nsis icoutils libimage-exiftool-perl liblnk-utils
  time bc
  help2man man-db desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl appstream
  dpkg-dev fakeroot file lintian libseccomp-dev
  # the README's recipes for many machines, run against daemons the tests start
  openssh-server openssh-client parallel slurm-wlm munge jq iproute2
)

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# The Windows build compiles its libraries from Debian's own source packages (apt-get source),
# which needs a deb-src entry: copied from the machine's own entries for this release.
apt_sources=/etc/apt/sources.list.d/quillon-deb-src.sources
source_entries() {
  # Stanzas of the deb822 files that name this release, with their type made deb-src.
  awk -v RS= '
    {
      binary = 0; release = 0; n = split($0, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^Types:/ && (" " lines[i] " ") ~ / deb /) binary = 1
        if (lines[i] ~ /^Suites:/ && (" " lines[i] " ") ~ / bookworm(-[a-z]+)? /) release = 1
      }
      if (!binary || !release) next
      for (i = 1; i <= n; i++) print (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i])
      print ""
    }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true
  # Lines of the one-line files, likewise.
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" && (" " $0 " ") ~ / bookworm(-[a-z]+)? / { $1 = "deb-src"; print }' || true
}
if ! grep -qsE '^(Types:.* deb-src( |$)|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
       /etc/apt/sources.list.d/*.sources; then
  entries=$(source_entries)
  if [[ -n $entries ]]; then
    printf '%s\n' "$entries" | $SUDO tee "$apt_sources" >/dev/null
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  else
    echo "install-deps.sh: no Debian entry in the source list to copy a deb-src entry from" >&2
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi
