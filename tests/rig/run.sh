#!/bin/bash
# Runs one test program under Wine in a rig of its own: its own display and
# a copy of the run's template prefix of the test's kind, both ended and
# removed when the program is done, has failed or has timed out.
#   run.sh <state dir> <test name> <default|german|russian|cjk|desktop|manyfaces|twomonitors|symbolfaces|iconfaces|onelayout> <WxH or -> <timeout s> <program> [args]
# With WxH the program runs inside a virtual desktop of that size started
# by "explorer /desktop"; explorer may end before or after the program, so
# the program writes its output and exit code to files that this script
# waits for. Otherwise the program runs on the prefix's own 1024x768
# virtual desktop (registry setting) and reports as usual.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/common.sh"
state=$(readlink -f "$1") name=$2 kind=$3 desktop=$4 limit=$5
shift 5
program=$1
shift

if [ ! -d "$state/templates/$(rig_kind_template "$kind")" ]; then
  echo "run.sh: no $kind template prefix in $state (fixture setup did not run)" >&2
  exit 1
fi
rig=$state/rigs/$name
rig_close "$rig"
trap 'rig_close "$rig"' EXIT
trap 'exit 143' TERM INT
rig_open "$state" "$kind" "$rig" || exit 1
bindir=$(dirname "$(dirname "$(readlink -f "$program")")")/bin
export KAVO_BIN_DIR=$(rig_winpath "$bindir")

out="$rig/$name.out" res="$rig/$name.result"
rm -f "$out" "$res"

if [ "$desktop" = - ]; then
  # Output through a file: the desktop process that the first window of
  # the prefix starts inherits the handles and outlives the program, and
  # CTest would wait for its pipe.
  timeout -k 5 "$limit" wine "$program" "$@" </dev/null >"$out" 2>&1
  rc=$?
  cat "$out"
  [ $rc = 124 ] || [ $rc = 137 ] && echo "run.sh: $name timed out after $limit s" >&2
  exit $rc
fi

export KAVO_TEST_OUTPUT=$(rig_winpath "$rig")\\$name.out
export KAVO_TEST_RESULT=$(rig_winpath "$rig")\\$name.result
wine explorer "/desktop=kavo$desktop,$desktop" "$program" "$@" </dev/null >/dev/null 2>&1 &
explorer=$!
deadline=$(( $(date +%s) + limit ))
while [ ! -s "$res" ] && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.1; done
[ -f "$out" ] && cat "$out"
if [ -s "$res" ]; then
  rc=$(tr -dc '0-9' <"$res")
  rc=${rc:-1}
else
  echo "run.sh: $name gave no result within $limit s" >&2
  rc=1
fi
# Closing the rig ends explorer with the rest of the prefix.
exit $rc
