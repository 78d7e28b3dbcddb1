#!/bin/bash
# A logoff and a new logon between two runs of one test program, in a rig of
# its own (a new session ends every program of the prefix, the test
# program's too).
#   session.sh <state dir> <test name> <timeout s> <program>
# The program's tests whose names start with "Session" run in the first
# session, those starting with "NewSession" in the next one; in between the
# prefix's wineserver is ended and wineboot starts its new session, which
# runs the programs the registry names to start with Windows.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/common.sh"
state=$(readlink -f "$1") name=$2 limit=$3 program=$4
[ -d "$state/templates/default" ] || { echo "session.sh: no template prefix in $state" >&2; exit 1; }
rig=$state/rigs/$name
rig_close "$rig"
trap 'rig_close "$rig"' EXIT
trap 'exit 143' TERM INT
started=$(date +%s)
left() { echo $(( limit - ($(date +%s) - started) )); }
rig_open "$state" default "$rig" || exit 1
bindir=$(dirname "$(dirname "$(readlink -f "$program")")")/bin
export KAVO_BIN_DIR=$(rig_winpath "$bindir")

timeout -k 5 "$(left)" wine "$program" --gtest_filter='Session*' </dev/null >"$rig/session-1.out" 2>&1
rc=$?
cat "$rig/session-1.out"
[ $rc = 0 ] || exit $rc
echo "session.sh: ending the session (wineserver -k), then wineboot"
timeout -k 2 15 wineserver -k
timeout -k 2 15 wineserver -w
timeout -k 5 60 wineboot >/dev/null 2>&1 || { echo "session.sh: wineboot failed" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
timeout -k 5 "$(left)" wine "$program" --gtest_filter='NewSession*' </dev/null >"$rig/session-2.out" 2>&1
rc=$?
cat "$rig/session-2.out"
exit $rc
