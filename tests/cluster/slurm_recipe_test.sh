#!/usr/bin/env bash
# slurm_recipe_test.sh README BIN MAKE_SAMPLE FREEZE_WRITER: the README's Slurm job-array recipe,
# as printed, on a one-node cluster (munged, slurmctld and slurmd started by this test on the
# loopback address, with a configuration, keys and state of their own); run inside isolated.sh.
set -euo pipefail
readme=$1 bin=$2 make_sample=$3 freeze_writer=$4
work=$(mktemp -d)
# munged wants every folder above its socket open to all; the key lies in a private one.
chmod 0755 "$work"
daemons=()
stop() {
  local pid
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT
# The first process of its namespace only ends on the signals it handles.
trap "exit 1" INT TERM HUP
source "$(dirname "$0")/recipes.sh"
make_archive

# Authentication: a munged with a fresh key, reached through a socket of its own.
mkdir -m 0700 "$work/munge"
mkdir -m 0755 "$work/run"
head -c 1024 /dev/urandom > "$work/munge/key"
chmod 0400 "$work/munge/key"
socket=$work/run/munge.socket
munged -F --key-file="$work/munge/key" --socket="$socket" --pid-file="$work/run/munged.pid" \
  --log-file="$work/munge/log" --seed-file="$work/munge/seed" 2> "$work/munge/stderr" &
daemons+=($!)
munge_answers() { munge -n -S "$socket" 2>/dev/null | unmunge -S "$socket" >/dev/null 2>&1; }
wait_for 20 "munged's start" munge_answers

# The cluster: one node, no accounting, no cgroups; every port and folder the test's own.
mkdir -p "$work/slurm/state" "$work/slurm/spool" "$work/slurm/log"
ports=($(shuf -i 20000-60000 -n 2))
export SLURM_CONF=$work/slurm/slurm.conf
cat > "$SLURM_CONF" <<EOF
ClusterName=quillon
SlurmctldHost=$(hostname)(127.0.0.1)
SlurmctldPort=${ports[0]}
SlurmdPort=${ports[1]}
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
StateSaveLocation=$work/slurm/state
SlurmdSpoolDir=$work/slurm/spool
SlurmctldPidFile=$work/slurm/slurmctld.pid
SlurmdPidFile=$work/slurm/slurmd.pid
SlurmctldLogFile=$work/slurm/log/slurmctld.log
SlurmdLogFile=$work/slurm/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
KillWait=5
MinJobAge=3600
NodeName=qnode NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=qpart Nodes=qnode Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -i -f "$SLURM_CONF" > "$work/slurm/log/slurmctld.out" 2>&1 &
daemons+=($!)
slurmd -D -N qnode -f "$SLURM_CONF" > "$work/slurm/log/slurmd.out" 2>&1 &
daemons+=($!)
node_idle() { [[ $(sinfo -h -n qnode -o %t 2>/dev/null) == idle ]]; }
wait_for 60 "the node's registration with the controller" node_idle
listeners=$(ss -Htln | awk '{print $4}' | sort | paste -sd' ')
[[ $listeners == "$(printf '127.0.0.1:%s\n' "${ports[@]}" | sort | paste -sd' ')" ]] ||
  fail "the daemons listen elsewhere: $listeners"

submit=$(readme_block 2)
merge=$(readme_block 3)
[[ $submit == *"sbatch --array=0-\$((n / c))%50"* && $merge == *"cat task-*.jsonl"* ]] ||
  fail "the README's Slurm recipe was not found"
# Submits the README's lines, with the range of tasks given or as printed; prints the job id.
submit_job() {
  local lines=$submit
  [[ -n ${1:-} ]] && lines=$(grep -v '^find ' <<< "$lines" | sed "s|--array=0-\$((n / c))|--array=$1|")
  bash -c "$lines" | sed -n 's/^Submitted batch job \([0-9]*\)$/\1/p'
}
job_ended() { [[ -z $(squeue -h -j "$1" 2>/dev/null) ]]; }
# "index state" of every task of a job.
task_states() {
  scontrol -o show job "$1" | sed -n 's/.*ArrayTaskId=\([0-9]*\) .*JobState=\([A-Z_]*\) .*/\1 \2/p' | sort -n
}
# The task whose report names a file.
task_reporting() {
  local report
  report=$(grep -lF "\"input\":\"$1\"" "$jobs"/task-*.jsonl)
  report=${report##*/task-}
  echo "${report%.jsonl}"
}
final_name() { echo "$mp4/${1%.*}.mp4"; }

# Archives of any size: Slurm itself accepts the array (without running it), and the slices of
# its tasks hold every file once.
check_slices() {
  local n=$1 i range c wrap last arguments
  local big=$work/big-$n bigjobs=$work/big-$n-jobs
  mkdir -p "$big/a b" "$bigjobs"
  for ((i = 0; i < n; i++)); do : > "$big/a b/$i.bhd"; done
  local lines="sbatch() { printf '%s\\0' \"\$@\" > '$bigjobs/arguments'; command sbatch --test-only \"\$@\"; }
$(sed -e "s|$archive|$big|g" -e "s|$jobs|$bigjobs|g" <<< "$submit")"
  bash -c "$lines" 2> "$bigjobs/sbatch.err" || fail "$n files: $(cat "$bigjobs/sbatch.err")"
  mapfile -d '' arguments < "$bigjobs/arguments"
  for ((i = 0; i < ${#arguments[@]}; i++)); do
    case ${arguments[i]} in
      --array=*) range=${arguments[i]#--array=} ;;
      --export=ALL,C=*) c=${arguments[i]#--export=ALL,C=} ;;
      --wrap) wrap=${arguments[i + 1]} ;;
    esac
  done
  last=${range#0-} last=${last%%%*}
  ((last < 1000)) || fail "$n files: task $last would pass the default MaxArraySize"
  (cd "$bigjobs" && for ((i = 0; i <= last; i++)); do SLURM_ARRAY_TASK_ID=$i C=$c sh -c "${wrap%%|*}"; done) > "$bigjobs/sliced"
  cmp -s "$bigjobs/sliced" "$bigjobs/files.lst" || fail "$n files: the tasks' slices do not hold every file once"
}
for files in 0 999 1001 2500; do check_slices "$files"; done

# First run, with one task killed in the middle of the long recording: frozen as soon as its
# temporary file grows, so that scancel finds it mid-file, then cancelled as a user would.
"$freeze_writer" "$(final_name "$long_file").part" 65536 120 > "$work/frozen" &
freezer=$!
job=$(submit_job)
[[ -n $job ]] || fail "sbatch submitted nothing"
wait "$freezer" || fail "the long recording's conversion was not caught mid-file"
long_task=$(tr '\0' '\n' < "/proc/$(head -n 1 "$work/frozen")/environ" | sed -n 's/^SLURM_ARRAY_TASK_ID=//p')
[[ ! -e $(final_name "$long_file") ]] || fail "the long recording was finished before the kill"
# A task frozen once every sample is copied rightly finishes the file however it is stopped.
(($(stat -c %s "$(final_name "$long_file").part") < $(stat -c %s "$reference/${long_file%.*}.mp4") / 2)) ||
  fail "the long recording's conversion was caught too late to be stopped mid-file"
# Slurm wakes a task (SIGCONT) before it sends SIGTERM, and on a busy machine the task could
# finish the file between the two: a SIGTERM queued while it is frozen is what it meets on waking.
xargs kill -TERM < "$work/frozen"
scancel "${job}_$long_task"
wait_for 120 "the end of job $job" job_ended "$job"

[[ ! -e $(final_name "$long_file") ]] || fail "the killed task left a file under the final name"
# Stopped by SIGTERM, the conversion removes its temporary file; should Slurm's SIGKILL come
# first, that file is all that is left.
mv "$reference/${long_file%.*}.mp4" "$work/long.mp4"
check_outputs "first run" "${long_file%.*}.mp4.part"
mv "$work/long.mp4" "$reference/${long_file%.*}.mp4"
damaged_task=$(task_reporting "$damaged_file")
expected_states() {  # the tasks of job $1 all COMPLETED but the ones named, in the states given
  local i state
  for i in $(task_states "$1" | cut -d' ' -f1); do
    state=COMPLETED
    [[ $i == "$2" ]] && state=$3
    [[ $i == "${4:-}" ]] && state=$5
    echo "$i $state"
  done
}
[[ $(task_states "$job" | wc -l) -ge ${#archive_files[@]} ]] || fail "first run: fewer tasks than files"
diff <(task_states "$job") <(expected_states "$job" "$damaged_task" FAILED "$long_task" CANCELLED) >&2 ||
  fail "first run: the tasks did not end as expected"
bash -c "$merge"
check_json_lines "$jobs/results.jsonl"
diff <(outcomes "$jobs/results.jsonl" | grep -vF "$long_file") <(expected_outcomes | grep -vF "$long_file") >&2 ||
  fail "first run: results.jsonl is not one line per file"
# The killed file, if it could say anything, said it was stopped, and nothing was kept.
! outcomes "$jobs/results.jsonl" | grep -F "$long_file" | grep -qv '^stopped' || fail "the killed file was reported done"
[[ -z $(ls "$jobs"/slurm-*.out 2>/dev/null) && -z $(find "$archive" -newer "$jobs/files.lst" -type f) ]] ||
  fail "the recipe wrote logs beside the archive or into it"

# A rerun of the tasks that failed: the killed file is converted, the damaged one fails again.
failed=$(task_states "$job" | awk '$2 != "COMPLETED" { print $1 }' | paste -sd,)
rerun=$(submit_job "$failed")
wait_for 120 "the end of job $rerun" job_ended "$rerun"
check_outputs "rerun of the failed tasks" "${long_file%.*}.mp4.part"
diff <(task_states "$rerun") <(printf '%s\n' "$damaged_task FAILED" "$long_task COMPLETED" | sort -n) >&2 ||
  fail "the rerun's tasks did not end as expected"
bash -c "$merge"
check_json_lines "$jobs/results.jsonl"
diff <(outcomes "$jobs/results.jsonl") <(expected_outcomes) >&2 || fail "after the rerun, results.jsonl is wrong"

# A rerun of everything converts nothing: each file converted before ends as done.
before=$(output_stamps)
again=$(submit_job)
wait_for 120 "the end of job $again" job_ended "$again"
[[ $(output_stamps) == "$before" ]] || fail "the full rerun wrote outputs again"
diff <(task_states "$again") <(expected_states "$again" "$damaged_task" FAILED) >&2 || fail "the full rerun's tasks"
bash -c "$merge"
diff <(outcomes "$jobs/results.jsonl") <(expected_outcomes | sed 's/^converted/skipped/' | sort) >&2 ||
  fail "the full rerun's report is not one skipped line per converted file"
echo "passed: ${#archive_files[@]} recordings over $(task_states "$job" | wc -l) tasks, a killed task rerun, a full rerun converted nothing"
