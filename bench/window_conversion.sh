#!/usr/bin/env bash
# Times the conversion of the ~1 GiB recording through the window, from the
# click on 开始转换 to the end box 提示, for quillon on Linux and for quillon.exe
# under Wine, on one Xvfb server, against cp of the recording and against the
# command-line converter of each build, all in one run and on the same files
# in $QUILLON_BENCH_TMP (default /dev/shm). Each round runs every command once,
# the order turning each round; each figure is the median of
# QUILLON_BENCH_RUNS rounds (default 5), and the ratio to cp is the median of
# each command's ratio to the cp of its round.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/release_build.sh
# windows_tools cross-builds quillon.exe and bhd2mp4.exe in the build tree.
bench_release_build quillon bhd2mp4 make-bench-recording windows_tools

runs=${QUILLON_BENCH_RUNS:-5}
scratch=${QUILLON_BENCH_TMP:-/dev/shm}
linux_window="$build/ui/app/quillon"
linux_cli="$build/cli/bhd2mp4"
windows_window="$build/tests/windows/cross/ui/app/quillon.exe"
windows_cli="$build/tests/windows/cross/cli/bhd2mp4.exe"

source bench/lib/recording.sh
source bench/lib/stats.sh
source bench/lib/wine_display.sh
input=$(bench_recording "$build")
work=$(mktemp -d -p "$scratch")
trap 'wine_display_stop; rm -rf "$work"' EXIT
wine_display_start "$work"
cp "$input" "$work/in.bhd"
# Without a chosen folder the window writes next to the recording.
output="$work/in.bhd.mp4"
start_button=(170 611)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Milliseconds from the click on 开始转换 to the end box, in the window of X class $1 started by "$@".
through_window() {
  local class=$1
  shift
  "$@" "$work/in.bhd" > /dev/null 2>&1 &
  local program=$!
  local window
  window=$(wait_for_window "$class" 1000x700)
  sleep 0.5  # the window is ready for clicks once it has painted
  local start
  start=$(now_ms)
  xdotool mousemove --window "$window" "${start_button[@]}" click 1
  until xdotool search --onlyvisible --name '^提示$' > /dev/null 2>&1; do sleep 0.01; done
  echo $(($(now_ms) - start))
  kill "$program" 2> /dev/null || true
  wait "$program" 2> /dev/null || true
}

timed() {
  local start
  start=$(now_ms)
  "$@" > /dev/null 2>&1
  echo $(($(now_ms) - start))
}

command_cp=(timed cp "$work/in.bhd" "$output")
command_linux_cli=(timed "$linux_cli" -y "$work/in.bhd" -o "$output")
command_linux_window=(through_window quillon env QT_QPA_PLATFORM=xcb "$linux_window")
command_wine_cli=(timed wine "$windows_cli" -y "$work/in.bhd" -o "$output")
command_wine_window=(through_window quillon.exe wine "$windows_window")
commands=(cp linux_cli linux_window wine_cli wine_window)

# A first round, not counted: Wine makes its font cache, the page cache fills.
for c in "${commands[@]}"; do
  declare -n command="command_$c"
  rm -f "$output"
  "${command[@]}" > /dev/null
done
ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$output" | sort | tr '\n' ' ' | grep -q 'aac h264' ||
  { echo "the window wrote no playable MP4" >&2; exit 1; }

declare -A ms ratio_to_cp
for ((r = 0; r < runs; r++)); do
  declare -A round=()
  for ((i = 0; i < ${#commands[@]}; i++)); do
    c=${commands[(i + r) % ${#commands[@]}]}
    declare -n command="command_$c"
    rm -f "$output"
    round[$c]=$("${command[@]}")
  done
  for c in "${commands[@]}"; do
    ms[$c]+="${round[$c]} "
    ratio_to_cp[$c]+="$(ratio "${round[$c]}" "${round[cp]}") "
  done
done

printf 'input: %s (%s MiB), %s rounds in %s\n' "$input" "$(($(stat -c %s "$input") >> 20))" "$runs" "$scratch"
printf '%-34s %10s %8s\n' "" "median" "x cp"
for c in "${commands[@]}"; do
  case $c in
    cp) what="cp" ;;
    linux_cli) what="bhd2mp4 on Linux" ;;
    linux_window) what="quillon on Linux, click to end box" ;;
    wine_cli) what="bhd2mp4.exe under Wine" ;;
    wine_window) what="quillon.exe under Wine, same" ;;
  esac
  # shellcheck disable=SC2086
  printf '%-34s %7d ms %6.2f x\n' "$what" "$(median ${ms[$c]})" "$(median ${ratio_to_cp[$c]})"
done
