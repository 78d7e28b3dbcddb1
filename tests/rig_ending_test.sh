#!/bin/bash
# The rig ends what it started: a test that times out on the prefix's own
# desktop or inside a desktop of its own, and a test whose wrapper is
# killed outright (as CTest does at its own limit), leave no process of
# their prefix, no display server (Xvfb, or the two-monitor kind's Xorg) and
# no prefix behind once the rig (or, for the killed ones, the run's cleanup)
# has closed it.
#   rig_ending_test.sh <state dir> <KAVO.exe>
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")/rig
. "$here/common.sh"
state=$(readlink -f "$1") kavo=$2
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Processes whose environment names the prefix $1: its wineserver and every
# program Wine started there.
prefix_processes() {
  grep -l -s -z -x "WINEPREFIX=$1" /proc/[0-9]*/environ | cut -d/ -f3
}

kavo_runs_in() {
  local pid
  for pid in $(prefix_processes "$1"); do rig_pid_is "$pid" KAVO.exe && return 0; done
  return 1
}

# Waits at most 20 s until KAVO runs in the rig $1; prints the pid of its
# display server.
wait_running() {
  local env=$state/rigs/$1/rig.env i
  for i in $(seq 200); do
    if [ -f "$env" ] && grep -q '^RIG_X[A-Z]*_PID=' "$env" && kavo_runs_in "$state/rigs/$1/prefix"; then
      sed -n 's/^RIG_X[A-Z]*_PID=//p' "$env"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

expect_gone() {
  local name=$1 display=$2 prefix=$state/rigs/$1/prefix left before=$failures
  left=$(prefix_processes "$prefix")
  [ -z "$left" ] || fail "$name: processes of its prefix still run: $left"
  # (a zombie, whose command line is empty, has ended)
  rig_pid_is "$display" -displayfd && fail "$name: its display server ($display) still runs"
  [ -e "$prefix" ] && fail "$name: its prefix is still there"
  [ -e "$state/rigs/$name/rig.env" ] && fail "$name: its rig.env is still there"
  [ $failures = $before ]
}

# KAVO never ends by itself: the wrapper's limit of 3 s ends the run.
for run in default:- default:800x600 twomonitors:-; do
  kind=${run%%:*} desktop=${run#*:}
  name=rig_ending_timeout_${kind}_${desktop/-/own}
  bash "$here/run.sh" "$state" "$name" "$kind" "$desktop" 3 "$kavo" >/dev/null 2>&1 &
  runner=$!
  display=$(wait_running "$name") || fail "$name: KAVO did not start"
  wait $runner
  rc=$?
  [ "$desktop" = - ] && [ $rc != 124 ] && fail "$name: exit code $rc, not the timeout's 124"
  [ "$desktop" != - ] && [ $rc = 0 ] && fail "$name: a run without a result passed"
  expect_gone "$name" "$display" && echo "$name: exit code $rc, nothing left"
done

# The wrapper and its children killed with SIGKILL: nothing can tidy up
# but the cleanup, which goes by the rig's rig.env.
for kind in default twomonitors; do
  name=rig_ending_killed_$kind
  setsid bash "$here/run.sh" "$state" "$name" "$kind" - 60 "$kavo" >/dev/null 2>&1 &
  runner=$!
  display=$(wait_running "$name") || fail "$name: KAVO did not start"
  kill -9 -- -"$runner"
  wait $runner 2>/dev/null
  [ -f "$state/rigs/$name/rig.env" ] || fail "$name: no rig.env left for the cleanup"
  rig_close "$state/rigs/$name"
  expect_gone "$name" "$display" && echo "$name: killed, closed by the cleanup, nothing left"
done

# Whatever a failure left is ended here, not by the next test.
for dir in "$state"/rigs/rig_ending_*; do rig_close "$dir"; done
rm -rf "$state"/rigs/rig_ending_*
[ $failures = 0 ] && echo "rig ending: all passed"
exit $((failures > 0))
