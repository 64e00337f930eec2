#!/usr/bin/env bash
# Builds Quillon, makes a sample recording to try it on, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=ON
cmake --build "$build" --target quillon bhd2mp4 make-sample-bhd

sample_dir="$build/sample"
mkdir -p "$sample_dir"
"$build/tests/fixtures/make-sample-bhd" "$sample_dir/sample.bhd"
echo "A sample recording to convert: $(realpath "$sample_dir/sample.bhd")"
echo "From the command line: $build/cli/bhd2mp4 FILE.bhd... [-o OUT.mp4 | -d DIR]"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No desktop display to open the window on (DISPLAY is not set)." >&2
  exit 1
fi
exec "$build/ui/app/quillon"
