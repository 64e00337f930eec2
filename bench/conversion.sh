#!/usr/bin/env bash
# Times bhd2mp4 on a recording of about 1 GiB against `cp` of the same file and
# against ffmpeg remuxing the same streams from an MP4 (`ffmpeg -i X.mp4 -c copy`),
# in one run: the three commands take turns, and each figure is the median of
# QUILLON_BENCH_RUNS runs (default 5), in wall time and in CPU time. Peak memory
# is measured once per command.
# The input is generated once and cached in $QUILLON_BENCH_CACHE; the runs read
# and write in $QUILLON_BENCH_TMP (default /dev/shm, a tmpfs, with a warm cache).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cache=${QUILLON_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillon-bench}
size_mib=${QUILLON_BENCH_MIB:-1024}
runs=${QUILLON_BENCH_RUNS:-5}
scratch=${QUILLON_BENCH_TMP:-/dev/shm}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target bhd2mp4 make-bench-recording

mkdir -p "$cache"
input="$cache/big-$size_mib"
if [[ ! -f $input.bhd ]]; then
  echo "Making a ${size_mib} MiB 1080p recording in $cache (once)..."
  ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 10 -c:v libx264 -preset ultrafast \
    -b:v 40M -maxrate 40M -bufsize 40M -bf 0 -g 25 -x264-params aud=1:repeat-headers=1 -f h264 "$cache/clip.h264"
  ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000 -ac 2 -t 10 -c:a aac -b:a 128k -f adts "$cache/clip.aac"
  "$build/bench/make-bench-recording" "$cache/clip.h264" "$cache/clip.aac" "$size_mib" "$input" 25
fi

work=$(mktemp -d -p "$scratch")
trap 'rm -rf "$work"' EXIT
cp "$input.bhd" "$work/in.bhd"
bhd2mp4=$(realpath "$build/cli/bhd2mp4")
"$bhd2mp4" -y "$work/in.bhd" -o "$work/streams.mp4"  # the same streams in an MP4, for ffmpeg to remux

command_cp=(cp "$work/in.bhd" "$work/copy.bhd")
command_bhd2mp4=("$bhd2mp4" -y "$work/in.bhd" -o "$work/ours.mp4")
command_ffmpeg=(ffmpeg -v error -y -i "$work/streams.mp4" -map 0 -c copy "$work/remux.mp4")
commands=(cp bhd2mp4 ffmpeg)

clear_outputs() { rm -f "$work/copy.bhd" "$work/ours.mp4" "$work/remux.mp4"; }
# "wall cpu" seconds of one run; CPU time (user + system) is what a busy machine disturbs least.
measure() {
  local -n command="command_$1"
  clear_outputs
  /usr/bin/time -f '%e %U %S' -o "$work/time" "${command[@]}" > /dev/null 2>&1
  awk '{printf "%s %.3f\n", $1, $2 + $3}' "$work/time"
}
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
peak_rss_mib() {
  local -n command="command_$1"
  clear_outputs
  /usr/bin/time -f %M -o "$work/time" "${command[@]}" > /dev/null 2>&1
  echo "$(cat "$work/time") / 1024" | bc -l
}

declare -A wall cpu
for ((r = 0; r < runs; r++)); do
  for c in "${commands[@]}"; do
    read -r w u < <(measure "$c")
    wall[$c]+="$w "
    cpu[$c]+="$u "
  done
done
declare -A med medcpu
for c in "${commands[@]}"; do
  # shellcheck disable=SC2086
  med[$c]=$(median ${wall[$c]})
  # shellcheck disable=SC2086
  medcpu[$c]=$(median ${cpu[$c]})
done
ratio() { echo "$1 / $2" | bc -l; }

printf 'input: %s (%s MiB), %s alternated runs each in %s, medians of wall and CPU (user + system) time\n' \
  "$input.bhd" "$(( $(stat -c %s "$input.bhd") >> 20 ))" "$runs" "$scratch"
for c in "${commands[@]}"; do
  printf '%-8s wall %6.3f s (%.2f x cp, %.2f x ffmpeg)   CPU %6.3f s (%.2f x cp, %.2f x ffmpeg)   peak RSS %5.1f MiB\n' "$c" \
    "${med[$c]}" "$(ratio "${med[$c]}" "${med[cp]}")" "$(ratio "${med[$c]}" "${med[ffmpeg]}")" \
    "${medcpu[$c]}" "$(ratio "${medcpu[$c]}" "${medcpu[cp]}")" "$(ratio "${medcpu[$c]}" "${medcpu[ffmpeg]}")" \
    "$(peak_rss_mib "$c")"
done
