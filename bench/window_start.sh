#!/usr/bin/env bash
# Times from start to the main window shown (mapped at the skin's 1000 x 700)
# for quillon.exe under Wine beside the Linux quillon, on one Xvfb server, in
# one run: the two take turns, and each figure is the median of
# QUILLON_BENCH_RUNS runs (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/release_build.sh
# windows_tools cross-builds quillon.exe in the build tree (and its libraries, once).
bench_release_build quillon windows_tools

runs=${QUILLON_BENCH_RUNS:-5}
linux_program="$build/ui/app/quillon"
windows_program="$build/tests/windows/cross/ui/app/quillon.exe"

source bench/lib/wine_display.sh
source bench/lib/stats.sh
work=$(mktemp -d)
trap 'wine_display_stop; rm -rf "$work"' EXIT
wine_display_start "$work"

# Milliseconds from the start of "$@" to a visible 1000x700 window of X class $1.
time_to_window() {
  local class=$1
  shift
  local start
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 &
  local program=$!
  wait_for_window "$class" 1000x700 > /dev/null
  echo $((($(date +%s%N) - start) / 1000000))
  kill "$program" 2> /dev/null || true
  wait "$program" 2> /dev/null || true
}

# A first start of each, not counted: Wine makes its font cache, both fill the disk cache.
time_to_window quillon.exe wine "$windows_program" > /dev/null
time_to_window quillon env QT_QPA_PLATFORM=xcb "$linux_program" > /dev/null
: > "$work/windows"
: > "$work/linux"
for ((i = 0; i < runs; i++)); do
  time_to_window quillon.exe wine "$windows_program" >> "$work/windows"
  time_to_window quillon env QT_QPA_PLATFORM=xcb "$linux_program" >> "$work/linux"
done
# shellcheck disable=SC2046
windows_ms=$(median $(cat "$work/windows"))
# shellcheck disable=SC2046
linux_ms=$(median $(cat "$work/linux"))
echo "start to window shown, median of $runs:"
echo "  quillon.exe under Wine: ${windows_ms} ms"
echo "  quillon on Linux:       ${linux_ms} ms"
awk -v w="$windows_ms" -v l="$linux_ms" 'BEGIN { if (l > 0) printf "  Wine / Linux: %.2f\n", w / l }'
