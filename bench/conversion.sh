#!/usr/bin/env bash
# Times bhd2mp4 on a recording of about 1 GiB, in one run, against references
# measured in the same run on the same files:
#   plain conversion      against cp of the recording, and ffmpeg remuxing the same streams from an MP4
#   --faststart           against cp, and ffmpeg remuxing with -movflags +faststart
#   the middle minute cut against ffmpeg cutting the same minute from the MP4 (-ss/-to -c copy)
# Each command is timed in pairs with cp, the two taking turns to go first, over
# QUILLON_BENCH_RUNS rounds (default 7). It prints the median of the per-pair
# ratios to cp (what a busy machine disturbs least) beside the ratio of the
# fastest runs, in wall and in CPU time (user + system), and the peak memory.
# The input is generated once and cached in $QUILLON_BENCH_CACHE; the runs read
# and write in $QUILLON_BENCH_TMP (default /dev/shm, a tmpfs, with a warm cache).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/release_build.sh
bench_release_build bhd2mp4 bhdinfo make-bench-recording

runs=${QUILLON_BENCH_RUNS:-7}
scratch=${QUILLON_BENCH_TMP:-/dev/shm}
source bench/lib/recording.sh
source bench/lib/stats.sh
input=$(bench_recording "$build")
input=${input%.bhd}

work=$(mktemp -d -p "$scratch")
trap 'rm -rf "$work"' EXIT
cp "$input.bhd" "$work/in.bhd"
bhd2mp4=$(realpath "$build/cli/bhd2mp4")
"$bhd2mp4" -y "$work/in.bhd" -o "$work/streams.mp4"  # the same streams in an MP4, for ffmpeg
seconds=$("$build/cli/bhdinfo" --json "$work/in.bhd" | grep -o '"seconds":[0-9.]*' | head -1 | cut -d: -f2)
from=$(echo "$seconds / 2 - 30" | bc -l)
to=$(echo "$seconds / 2 + 30" | bc -l)
from=$(printf '%.3f' "$from")
to=$(printf '%.3f' "$to")

command_cp=(cp "$work/in.bhd" "$work/out.copy")
command_bhd2mp4=("$bhd2mp4" -y "$work/in.bhd" -o "$work/out.mp4")
command_ffmpeg=(ffmpeg -v error -y -i "$work/streams.mp4" -map 0 -c copy "$work/out.mp4")
command_faststart=("$bhd2mp4" -y --faststart "$work/in.bhd" -o "$work/out.mp4")
command_ffmpeg_faststart=(ffmpeg -v error -y -i "$work/streams.mp4" -map 0 -c copy -movflags +faststart "$work/out.mp4")
command_cut=("$bhd2mp4" -y --from "$from" --to "$to" "$work/in.bhd" -o "$work/out.mp4")
command_ffmpeg_cut=(ffmpeg -v error -y -ss "$from" -to "$to" -i "$work/streams.mp4" -map 0 -c copy "$work/out.mp4")
commands=(bhd2mp4 ffmpeg faststart ffmpeg_faststart cut ffmpeg_cut)

clear_outputs() { rm -f "$work/out.copy" "$work/out.mp4"; }
# "wall cpu" seconds of one run.
measure() {
  local -n command="command_$1"
  clear_outputs
  /usr/bin/time -f '%e %U %S' -o "$work/time" "${command[@]}" > /dev/null 2>&1
  awk '{printf "%s %.3f\n", $1, $2 + $3}' "$work/time"
}
peak_rss_mib() {
  local -n command="command_$1"
  clear_outputs
  /usr/bin/time -f %M -o "$work/time" "${command[@]}" > /dev/null 2>&1
  echo "$(cat "$work/time") / 1024" | bc -l
}

declare -A wall cpu cp_wall_with cp_cpu_with pair_wall pair_cpu
for ((r = 0; r < runs; r++)); do
  for c in "${commands[@]}"; do
    # cp and the command take turns to go first.
    if ((r % 2)); then order=("$c" cp); else order=(cp "$c"); fi
    declare -A w=() u=()
    for o in "${order[@]}"; do read -r "w[$o]" "u[$o]" < <(measure "$o"); done
    wall[$c]+="${w[$c]} "
    cpu[$c]+="${u[$c]} "
    wall[cp]+="${w[cp]} "
    cpu[cp]+="${u[cp]} "
    cp_wall_with[$c]+="${w[cp]} "
    cp_cpu_with[$c]+="${u[cp]} "
    pair_wall[$c]+="$(ratio "${w[$c]}" "${w[cp]}") "
    pair_cpu[$c]+="$(ratio "${u[$c]}" "${u[cp]}") "
  done
done

# shellcheck disable=SC2086
{
  cp_wall=$(median ${wall[cp]}) cp_cpu=$(median ${cpu[cp]})
  cp_fast_wall=$(fastest ${wall[cp]}) cp_fast_cpu=$(fastest ${cpu[cp]})
}
# The fastest run of a command against the fastest of the cp runs it was paired with.
printf 'input: %s (%s MiB, %.1f s), %s rounds in %s, each command paired with cp, the two alternating first\n' \
  "$input.bhd" "$(( $(stat -c %s "$input.bhd") >> 20 ))" "$seconds" "$runs" "$scratch"
printf 'cp: median wall %.3f s, CPU %.3f s; fastest wall %.3f s, CPU %.3f s\n' "$cp_wall" "$cp_cpu" "$cp_fast_wall" "$cp_fast_cpu"
printf '%-17s %28s %28s %10s\n' "x cp" "wall: median pair | fastest" "CPU: median pair | fastest" "peak RSS"
for c in "${commands[@]}"; do
  # shellcheck disable=SC2086
  printf '%-17s %8.3f s  %5.2f x | %5.2f x   %8.3f s  %5.2f x | %5.2f x  %6.1f MiB\n' "$c" \
    "$(median ${wall[$c]})" "$(median ${pair_wall[$c]})" "$(ratio "$(fastest ${wall[$c]})" "$(fastest ${cp_wall_with[$c]})")" \
    "$(median ${cpu[$c]})" "$(median ${pair_cpu[$c]})" "$(ratio "$(fastest ${cpu[$c]})" "$(fastest ${cp_cpu_with[$c]})")" \
    "$(peak_rss_mib "$c")"
done
"${command_cut[@]}" > /dev/null 2>&1
printf 'the cut (%s s to %s s) keeps %.1f %% of the bytes of the whole conversion; its time is %.2f x the whole conversion'"'"'s\n' \
  "$from" "$to" "$(echo "$(stat -c %s "$work/out.mp4") * 100 / $(stat -c %s "$work/streams.mp4")" | bc -l)" \
  "$(ratio "$(median ${wall[cut]})" "$(median ${wall[bhd2mp4]})")"
