#!/usr/bin/env bash
# parallel_recipe_test.sh README BIN MAKE_SAMPLE: the README's GNU parallel recipe, as printed,
# over ssh to two machines (node1 and node2, both an OpenSSH server that this test starts on
# the loopback address) and on this one; run inside isolated.sh.
set -euo pipefail
readme=$1 bin=$2 make_sample=$3
work=$(mktemp -d)
sshd_pid=
stop() {
  [[ -n $sshd_pid ]] && kill "$sshd_pid" 2>/dev/null && wait "$sshd_pid" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
# The first process of its namespace only ends on the signals it handles.
trap "exit 1" INT TERM HUP
source "$(dirname "$0")/recipes.sh"
make_archive

# The server: keys, configuration and logs of its own, in a folder nobody else may read.
ssh=$work/ssh
mkdir -m 0700 "$ssh"
ssh-keygen -q -t ed25519 -N '' -C host -f "$ssh/host_key"
ssh-keygen -q -t ed25519 -N '' -C user -f "$ssh/user_key"
cp "$ssh/user_key.pub" "$ssh/authorized_keys"
port=$(shuf -i 20000-60000 -n 1)
cat > "$ssh/sshd_config" <<EOF
ListenAddress 127.0.0.1:$port
HostKey $ssh/host_key
PidFile $ssh/sshd.pid
AuthorizedKeysFile $ssh/authorized_keys
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
AllowUsers $(id -un)
MaxStartups 100
MaxSessions 100
LogLevel ERROR
# As on a machine where bhd2mp4 is installed.
SetEnv PATH=$PATH ASAN_OPTIONS=${ASAN_OPTIONS:-} UBSAN_OPTIONS=${UBSAN_OPTIONS:-}
EOF
# sshd running as root wants its empty privilege separation folder; this mount namespace gets one.
mount -t tmpfs -o mode=0755 tmpfs /run
mkdir -m 0755 /run/sshd
/usr/sbin/sshd -D -e -f "$ssh/sshd_config" 2> "$ssh/sshd.log" &
sshd_pid=$!

cat > "$ssh/ssh_config" <<EOF
Host node1 node2
  HostName 127.0.0.1
  Port $port
  User $(id -un)
  IdentityFile $ssh/user_key
  IdentitiesOnly yes
  BatchMode yes
  HostKeyAlias quillon-test-node
  UserKnownHostsFile $ssh/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  LogLevel ERROR
EOF
echo "quillon-test-node $(cat "$ssh/host_key.pub")" > "$ssh/known_hosts"
export PARALLEL_SSH="ssh -F $ssh/ssh_config"
# parallel keeps its own files under HOME: not the user's.
export HOME=$work/home
mkdir -p "$HOME"

reachable() { $PARALLEL_SSH node1 true 2>/dev/null; }
wait_for 20 "a login to the loopback sshd" reachable
[[ $(ss -Htln | awk '{print $4}') == "127.0.0.1:$port" ]] || fail "sshd listens elsewhere than 127.0.0.1:$port: $(ss -Htln)"
[[ $($PARALLEL_SSH node2 'cd / && command -v bhd2mp4') == "$bin/bhd2mp4" ]] || fail "node2 does not find bhd2mp4"

recipe=$(readme_block 1)
[[ $recipe == *"--sshlogin 8/node1,8/node2,:"* ]] || fail "the README's parallel recipe was not found"
run_recipe() {
  local status=0
  bash -c "$recipe" 2> "$work/recipe.err" || status=$?
  echo "$status"
}

# First run: every recording converted on some machine, the damaged one reported.
status=$(run_recipe)
[[ $status -eq 1 ]] || fail "parallel exited $status, not 1 (one failed file): $(cat "$work/recipe.err")"
grep -q "断电 cut.bhd: " "$work/recipe.err" || fail "the damaged file's message is missing: $(cat "$work/recipe.err")"
check_outputs "first run"
check_json_lines "$jobs/results.jsonl"
diff <(outcomes "$jobs/results.jsonl") <(expected_outcomes) >&2 || fail "results.jsonl is not one line per file"
# The job log: a header, then one line per file with the machine that ran it and its exit status.
log=$jobs/convert.log
[[ $(($(wc -l < "$log") - 1)) -eq $((${#archive_files[@]} + 1)) ]] || fail "the job log lacks files: $(cat "$log")"
[[ $(awk -F'\t' 'NR > 1 && $7 != 0' "$log" | wc -l) -eq 1 ]] || fail "not exactly one failed job: $(cat "$log")"
awk -F'\t' 'NR > 1 && $7 != 0 { exit $NF !~ /断电 cut.bhd/ }' "$log" || fail "the failed job is not the damaged file"
hosts=$(awk -F'\t' 'NR > 1 { print $2 }' "$log" | sort -u | paste -sd' ')
[[ $hosts == ": node1 node2" ]] || fail "the jobs did not run on all three machines, only on: $hosts"

# Rerun: nothing is converted again, the damaged file fails again, the first report stays.
before=$(output_stamps)
status=$(run_recipe)
[[ $status -eq 1 ]] || fail "the rerun exited $status, not 1: $(cat "$work/recipe.err")"
[[ $(output_stamps) == "$before" ]] || fail "the rerun wrote outputs again"
check_outputs "rerun"
check_json_lines "$jobs/results.jsonl"
files=$((${#archive_files[@]} + 1))
head -n "$files" "$jobs/results.jsonl" > "$work/first.jsonl"
tail -n +"$((files + 1))" "$jobs/results.jsonl" > "$work/second.jsonl"
diff <(outcomes "$work/first.jsonl") <(expected_outcomes) >&2 || fail "the rerun changed the first run's report"
diff <(outcomes "$work/second.jsonl") <(expected_outcomes | sed 's/^converted/skipped/' | sort) >&2 ||
  fail "the rerun's report is not one skipped line per converted file"
[[ $(awk -F'\t' 'NR > 1 && $7 != 0' "$log" | wc -l) -eq 1 ]] || fail "the rerun's job log has other failures: $(cat "$log")"
echo "passed: ${#archive_files[@]} recordings converted on $hosts, the damaged one reported, a rerun converted nothing"
