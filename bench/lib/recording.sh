# Sourced by the benchmarks: bench_recording BUILD prints the path of the
# cached ~QUILLON_BENCH_MIB MiB 1080p recording (default 1024), making it once
# in $QUILLON_BENCH_CACHE with BUILD's make-bench-recording.
bench_recording() {
  local build=$1
  local cache=${QUILLON_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillon-bench}
  local size_mib=${QUILLON_BENCH_MIB:-1024}
  local input="$cache/big-$size_mib.bhd"
  mkdir -p "$cache"
  if [[ ! -f $input ]]; then
    echo "Making a ${size_mib} MiB 1080p recording in $cache (once)..." >&2
    ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 10 -c:v libx264 -preset ultrafast \
      -b:v 40M -maxrate 40M -bufsize 40M -bf 0 -g 25 -x264-params aud=1:repeat-headers=1 -f h264 "$cache/clip.h264"
    ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000 -ac 2 -t 10 -c:a aac -b:a 128k -f adts "$cache/clip.aac"
    "$build/bench/make-bench-recording" "$cache/clip.h264" "$cache/clip.aac" "$size_mib" "${input%.bhd}" 25 >&2
  fi
  echo "$input"
}
