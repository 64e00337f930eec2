#!/usr/bin/env bash
# isolated.sh TEST.sh ARGS...: runs a cluster test in namespaces of its own (process ids,
# network, host name, mounts). Its daemons then listen on a loopback interface that nothing
# outside can reach, cannot meet the machine's own services, and all end when the test ends,
# however it ends: the kernel ends every process of the namespace with its first one.
set -euo pipefail

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: starting sshd, munged and the Slurm daemons in private namespaces needs root" >&2
  exit 77
fi
if ! unshare --pid --net --uts --mount --fork true 2>/dev/null; then
  echo "SKIPPED: this machine refuses new namespaces (unshare), so no daemon can be started apart" >&2
  exit 77
fi
# --kill-child: should unshare itself be killed (a test timeout), the namespace goes with it.
# Name lookups that ask for configured addresses (AI_ADDRCONFIG, as Slurm's do) find none where
# loopback is all there is: lo gets a documentation address too, which leads nowhere.
exec unshare --pid --net --uts --mount --fork --kill-child --mount-proc bash -c \
  'ip link set lo up && ip addr add 192.0.2.1/32 dev lo && hostname localhost && exec bash "$@"' isolated "$@"
