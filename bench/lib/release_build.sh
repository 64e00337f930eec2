# Sourced by the benchmarks: installs what they need and builds the targets
# "$@" in the Release tree $build, where the programs they time live.
bench_release_build() {
  bash scripts/install-deps.sh
  build=build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$build" --target "$@"
}
