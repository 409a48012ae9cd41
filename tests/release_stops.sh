#!/usr/bin/env bash
# dev/test-release stopped as a supervisor stops it, by TERM to its own
# process while the suite runs in its Debian system: it ends at once and
# leaves nothing behind, no mount, no process and no folder of its system.
# Needs root.
#   tests/release_stops.sh RELEASE
set -euo pipefail
cd "$(dirname "$0")/.."
release=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }
# The systems other runs have left, which this run's is not.
shopt -s nullglob
before=(/var/tmp/kippfeld-"$release".*)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
dev/test-release "$release" >"$log" 2>&1 &
run=$!
# The suite's first step, installing what it needs, runs inside the system.
system=
for _ in $(seq 600); do
    for folder in /var/tmp/kippfeld-"$release".*; do
        [[ " ${before[*]} " == *" $folder "* || ! -d "$folder/system" ]] || system="$folder/system"
    done
    if [[ -n $system ]] && pgrep -f 'dev/deps --tests' >/dev/null &&
        [[ "$(readlink "/proc/$(pgrep -f 'dev/deps --tests' | head -n 1)/root")" == "$system" ]]; then
        break
    fi
    kill -0 "$run" 2>/dev/null || { cat "$log" >&2; fail "dev/test-release ended before its suite ran"; }
    sleep 0.5
done
[[ -n $system ]] || fail "dev/test-release made no system within 5 minutes"
pass "the suite runs in $system"

kill -TERM "$run"
status=0
wait "$run" || status=$?
((status == 143)) || { tail -n 20 "$log" >&2; fail "dev/test-release ended with exit code $status, not 143"; }
left=$(findmnt -rn -o TARGET | grep -F "$system" || true)
[[ -z $left ]] || fail "still mounted: $left"
for root in /proc/[0-9]*/root; do
    [[ "$(readlink "$root" 2>/dev/null)" != "$system"* ]] || fail "process ${root//[^0-9]/} still runs in the system"
done
[[ ! -e "$(dirname "$system")" ]] || fail "$(dirname "$system") is still there"
pass "TERM ends dev/test-release with exit code 143, nothing mounted, no process inside, its folder removed"
