# Sourced by the cluster tests: an archive to convert, the README's recipes with
# their paths replaced, and the checks both engines must pass.
# Expects: readme, bin (the folder of bhd2mp4), make_sample, and work (an empty folder).

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

export PATH="$bin:$PATH"
archive=$work/archive mp4=$work/mp4 jobs=$work/jobs reference=$work/reference
mkdir -p "$archive" "$mp4" "$jobs"

# Recordings of different lengths, so that outputs that changed places would show. The names hold
# spaces, Chinese and other letter cases, in nested folders; one recording is cut short, as a
# power loss leaves it, and fails.
archive_files=(
  "day 1/cam 1.bhd"
  "day 1/cam 2.BHD"
  "day 2/cam 1.bhd"
  "录像 2026/一号 机/上午.bhd"
  "录像 2026/二号机.Bhd"
  "deep/a/b/c/d.bhd"
  "top.bhd"
)
damaged_file="day 2/断电 cut.bhd"
# A minute-long one gives a task time to be killed in the middle of it.
long_file="录像 2026/长 录像.bhd"
make_archive() {
  local seconds=2 name
  for name in "${archive_files[@]}"; do
    mkdir -p "$archive/$(dirname "$name")"
    "$make_sample" "$archive/$name" "$seconds"
    seconds=$((seconds + 1))
  done
  "$make_sample" "$archive/$long_file" 60
  archive_files+=("$long_file")
  "$make_sample" "$work/whole.bhd" 4
  head -c 100000 "$work/whole.bhd" > "$archive/$damaged_file"
  rm "$work/whole.bhd"
  echo "not a recording" > "$archive/day 1/notes.txt"
  # What one machine makes of the same tree.
  bhd2mp4 -d "$reference" "$archive" 2>/dev/null && fail "the damaged recording converted"
  [[ -z $(find "$reference" -name '*.part') ]] || fail "the local run left temporary files"
}

# The n-th shell block of the README's section on archives, with its paths replaced.
readme_block() {
  awk -v want="$1" '
    /^### / { inside = ($0 ~ /^### Large archives on several machines/) }
    inside && /^```sh$/ { block++; inblock = 1; next }
    inblock && /^```$/ { inblock = 0; next }
    inblock && block == want { print }
  ' "$readme" | sed -e "s|/srv/archive|$archive|g" -e "s|/srv/mp4|$mp4|g" -e "s|/srv/jobs|$jobs|g"
}

# Every output exactly as the local run wrote it, and nothing else in the tree but, when named,
# the temporary file of a conversion that was killed (a name no finished file has).
check_outputs() {
  local parts
  diff -r -x '*.part' "$reference" "$mp4" >&2 || fail "$1: the outputs differ from a local run"
  parts=$(cd "$mp4" && find . -name '*.part')
  [[ -z $parts || $parts == "./${2:-}" ]] || fail "$1: temporary files are left: $parts"
}

# One JSON document on each line, of one file each: a line two writers interleaved would not parse.
check_json_lines() {
  local file=$1 lines
  lines=$(wc -l < "$file")
  [[ $(jq -c . "$file" | wc -l) -eq $lines ]] || fail "$file holds lines that are not whole JSON documents"
}

# input and outcome of every line of a report, sorted, as "outcome<TAB>input".
outcomes() {
  jq -r '[.outcome, (.input | ltrimstr("./"))] | @tsv' "$1" | sort
}

# What every file of the archive must end as in a first run.
expected_outcomes() {
  local name
  {
    for name in "${archive_files[@]}"; do printf 'converted\t%s\n' "$name"; done
    printf 'failed\t%s\n' "$damaged_file"
  } | sort
}

# Modification times and inodes of the outputs: a rerun that wrote anything changes them.
output_stamps() {
  (cd "$mp4" && find . -type f -printf '%p %i %T@\n' | sort)
}

wait_for() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what did not happen within $1 s"
    sleep 0.1
  done
}
