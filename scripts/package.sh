#!/usr/bin/env bash
# Builds the Debian package, build/package/quillon_VERSION-REVISION_ARCH.deb, and
# the Windows setup program and zip, build/package-windows/dist/quillon-setup-VERSION-x86_64.exe
# and quillon-tools-VERSION-windows-x86_64.zip.
# Install the first with: sudo apt-get install ./build/package/quillon_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/package
# The about window shows the build's date and time: the last commit's, so that two
# builds of one commit are the same package (the man pages' date follows it too).
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --git-dir > /dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
# Debian's own compiler and linker flags (stack protector, fortified calls, RELRO),
# less the warning about that build stamp.
export DEB_CPPFLAGS_MAINT_STRIP=-Wdate-time
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF "$@"
cmake --build "$build"
rm -f "$build"/quillon_*.deb
(cd "$build" && cpack -G DEB)

# The Windows programs, cross-built; "all" makes the setup program, "package" the zip.
# The window program needs the libraries cross-built from Debian's sources, and the
# skin's zip, which only the Linux build can pack.
cmake --build "$build" --target quillon_skin_zip
libraries=build/package-windows-libraries
cmake -S packaging/windows/libraries -B "$libraries" -G Ninja
cmake --build "$libraries"
windows=build/package-windows
cmake -S . -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake -DQUILLON_CLI_ONLY=OFF \
  -DQUILLON_WINDOWS_LIBRARIES="$PWD/$libraries/prefix" -DQUILLON_SKIN_ZIP="$PWD/$build/skin/skin.zip" "$@"
cmake --build "$windows" --target all package
