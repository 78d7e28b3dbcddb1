#!/bin/bash
# Runs one test program under Wine in the prefix of the fixture.
#   run.sh <state dir> <default|german|russian|cjk> <WxH or -> <timeout s> <program> [args]
# With WxH the program runs inside a virtual desktop of that size started
# by "explorer /desktop"; explorer may end before or after the program, so
# the program writes its output and exit code to files that this script
# waits for. Otherwise the program runs on the prefix's own 1024x768
# virtual desktop (registry setting) and reports as usual.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/common.sh"
state=$1 kind=$2 desktop=$3 limit=$4
shift 4
program=$1
shift

if [ ! -f "$state/state.env" ]; then
  echo "run.sh: no rig state in $state (fixture setup did not run)" >&2
  exit 1
fi
. "$state/state.env"
export DISPLAY=$RIG_DISPLAY
rig_known_fonts
if [ "$kind" = german ]; then
  export WINEPREFIX=$RIG_PREFIX_DE
  rig_set_lang de_DE.UTF-8
elif [ "$kind" = russian ]; then
  export WINEPREFIX=$RIG_PREFIX_RU
  rig_set_lang ru_RU.UTF-8
elif [ "$kind" = cjk ]; then
  export WINEPREFIX=$RIG_PREFIX_CJK
  rig_cjk_fonts
  rig_set_lang C.UTF-8
else
  export WINEPREFIX=$RIG_PREFIX
  rig_set_lang C.UTF-8
fi
bindir=$(dirname "$(dirname "$(readlink -f "$program")")")/bin
export KAVO_BIN_DIR=$(rig_winpath "$bindir")

# Something still running in the prefix after a timeout would disturb
# the next test: every process there was started by this run.
reset_prefix() {
  rig_stop_prefix "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1
}

name=$(basename "$program" .exe)
out="$state/$name.out" res="$state/$name.result"
rm -f "$out" "$res"

if [ "$desktop" = - ]; then
  # Output through a file: the desktop process that the first window of
  # the prefix starts inherits the handles and outlives the program, and
  # CTest would wait for its pipe.
  timeout -k 5 "$limit" wine "$program" "$@" </dev/null >"$out" 2>&1
  rc=$?
  cat "$out"
  if [ $rc = 124 ] || [ $rc = 137 ]; then
    echo "run.sh: $name timed out after $limit s" >&2
    reset_prefix
  fi
  exit $rc
fi

export KAVO_TEST_OUTPUT=$(rig_winpath "$state")\\$name.out
export KAVO_TEST_RESULT=$(rig_winpath "$state")\\$name.result
wine explorer "/desktop=kavo$desktop,$desktop" "$program" "$@" </dev/null >/dev/null 2>&1 &
explorer=$!
deadline=$(( $(date +%s) + limit ))
while [ ! -s "$res" ] && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.1; done
[ -f "$out" ] && cat "$out"
if [ -s "$res" ]; then
  rc=$(tr -dc '0-9' <"$res")
  rc=${rc:-1}
  # explorer ends once its desktop is empty; give it a moment.
  for i in $(seq 50); do kill -0 $explorer 2>/dev/null || break; sleep 0.1; done
  if kill -0 $explorer 2>/dev/null; then kill $explorer 2>/dev/null; fi
else
  echo "run.sh: $name gave no result within $limit s" >&2
  rc=1
  kill $explorer 2>/dev/null
  reset_prefix
fi
wait $explorer 2>/dev/null
exit $rc
