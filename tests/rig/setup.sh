#!/bin/bash
# Fixture setup of the test run: a display and four fresh private prefixes
# (the default one, a German one, a Russian one, and one that also sees a
# CJK font) inside the build tree.
#   setup.sh <state dir>
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/common.sh"
state=${1:?state directory}
mkdir -p "$state"

# A run that was killed leaves its state behind: end what it started.
"$here/cleanup.sh" "$state" >/dev/null 2>&1

started=$(date +%s)
if [ -n "${KAVO_TEST_DISPLAY:-}" ]; then
  RIG_DISPLAY=$KAVO_TEST_DISPLAY; RIG_XVFB_PID=
else
  rig_start_xvfb 1280x1024x24 || exit 1
fi
{
  echo "RIG_DISPLAY=$RIG_DISPLAY"
  echo "RIG_XVFB_PID=$RIG_XVFB_PID"
  echo "RIG_PREFIX=$state/prefix"
  echo "RIG_PREFIX_DE=$state/prefix-de"
  echo "RIG_PREFIX_CJK=$state/prefix-cjk"
  echo "RIG_PREFIX_RU=$state/prefix-ru"
} >"$state/state.env"
export DISPLAY=$RIG_DISPLAY
rig_known_fonts

# All prefixes at once: each wineboot takes some seconds.
(rig_set_lang C.UTF-8; rig_make_prefix "$state/prefix" 1024x768) &
p1=$!
(rig_set_lang de_DE.UTF-8; rig_make_prefix "$state/prefix-de" 1024x768) &
p2=$!
(rig_set_lang C.UTF-8; rig_cjk_fonts; rig_make_prefix "$state/prefix-cjk" 1024x768) &
p3=$!
(rig_set_lang ru_RU.UTF-8; rig_make_prefix "$state/prefix-ru" 1024x768) &
p4=$!
rc=0
wait $p1 || rc=1
wait $p2 || rc=1
wait $p3 || rc=1
wait $p4 || rc=1
if [ $rc != 0 ]; then
  "$here/cleanup.sh" "$state"
  exit 1
fi
rig_log "display $RIG_DISPLAY, prefixes ready in $(( $(date +%s) - started )) s"
