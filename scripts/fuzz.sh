#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS
# (default 60) from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLON_SANITIZE=ON -DQUILLON_FUZZ=ON -DQUILLON_WERROR=ON
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for fuzzer in "$build"/fuzz/fuzz_*; do
  [[ -x $fuzzer ]] || continue
  name=${fuzzer##*/fuzz_}
  work=$(mktemp -d)
  # Seeds: the committed corpus plus whatever the fuzz build generated; a
  # variant (bhd_planned) starts from the seeds of what it varies (bhd).
  for seeds in "fuzz/corpus/$name" "$build/fuzz/corpus/$name" "fuzz/corpus/${name%_*}" "$build/fuzz/corpus/${name%_*}"; do
    [[ -d $seeds ]] && cp -r "$seeds"/. "$work"/
  done
  echo "== fuzz_$name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 "$work"
  rm -rf "$work"
done
