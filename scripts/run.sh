#!/usr/bin/env bash
# Builds Quillon and converts a sample recording with bhd2mp4.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=ON
cmake --build "$build" --target bhd2mp4 make-sample-bhd

sample_dir="$build/sample"
mkdir -p "$sample_dir"
"$build/tests/fixtures/make-sample-bhd" "$sample_dir/sample.bhd"
"$build/cli/bhd2mp4" -y "$sample_dir/sample.bhd"
echo "Converted $sample_dir/sample.bhd into $(realpath "$sample_dir/sample.bhd.mp4")"
echo "Convert your own recordings with: $build/cli/bhd2mp4 FILE.bhd... [-o OUT.mp4 | -d DIR]"
