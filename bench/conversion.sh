#!/usr/bin/env bash
# Times bhd2mp4 on a recording of about 1 GiB against `cp` of the same file and
# against ffmpeg remuxing the same elementary streams into an MP4, in one run.
# The input is generated once and cached in $QUILLON_BENCH_CACHE.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cache=${QUILLON_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillon-bench}
size_mib=${QUILLON_BENCH_MIB:-1024}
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds() { local start=$(date +%s.%N); "$@" > /dev/null 2>&1; echo "$(date +%s.%N) - $start" | bc -l; }
best() {  # best of three runs, warm cache
  local best=""
  for _ in 1 2 3; do
    local t; t=$(seconds "$@")
    if [[ -z $best ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  echo "$best"
}

cat "$input.bhd" "$input.h264" "$input.aac" > /dev/null  # warm the page cache
t_cp=$(best cp "$input.bhd" "$work/copy.bhd")
t_ours=$(best "$build/cli/bhd2mp4" -y "$input.bhd" -o "$work/ours.mp4")
t_ffmpeg=$(best ffmpeg -v error -y -r 25 -i "$input.h264" -i "$input.aac" -map 0:v -map 1:a -c copy "$work/ffmpeg.mp4")
rss_kib=$( { /usr/bin/time -f %M "$build/cli/bhd2mp4" -y "$input.bhd" -o "$work/ours.mp4" > /dev/null; } 2>&1 | tail -1)

printf 'input:           %s (%s MiB)\n' "$input.bhd" "$(( $(stat -c %s "$input.bhd") >> 20 ))"
printf 'cp:              %.3f s\n' "$t_cp"
printf 'bhd2mp4:         %.3f s  (%.2f x cp, %.2f x ffmpeg remux)\n' "$t_ours" "$(echo "$t_ours / $t_cp" | bc -l)" "$(echo "$t_ours / $t_ffmpeg" | bc -l)"
printf 'ffmpeg -c copy:  %.3f s  (%.2f x cp)\n' "$t_ffmpeg" "$(echo "$t_ffmpeg / $t_cp" | bc -l)"
printf 'bhd2mp4 peak RSS: %.1f MiB\n' "$(echo "$rss_kib / 1024" | bc -l)"
