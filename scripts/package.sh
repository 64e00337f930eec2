#!/usr/bin/env bash
# Builds the Debian package: build/package/quillon_VERSION-REVISION_ARCH.deb.
# Install it with: sudo apt-get install ./build/package/quillon_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/package
# Debian's own compiler and linker flags (stack protector, fortified calls, RELRO).
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF "$@"
cmake --build "$build"
rm -f "$build"/quillon_*.deb
(cd "$build" && cpack -G DEB)
