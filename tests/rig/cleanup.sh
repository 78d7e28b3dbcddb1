#!/bin/bash
# Fixture cleanup: ends the wineservers of the test prefixes (and with them
# every program still running there) and the Xvfb that setup started.
#   cleanup.sh <state dir>
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/common.sh"
state=${1:?state directory}
[ -f "$state/state.env" ] || exit 0
. "$state/state.env"
rig_stop_prefix "$RIG_PREFIX" &
rig_stop_prefix "$RIG_PREFIX_DE" &
[ -n "${RIG_PREFIX_CJK:-}" ] && rig_stop_prefix "$RIG_PREFIX_CJK" &
[ -n "${RIG_PREFIX_RU:-}" ] && rig_stop_prefix "$RIG_PREFIX_RU" &
wait
[ -n "${RIG_XVFB_PID:-}" ] && rig_stop_xvfb "$RIG_XVFB_PID" "$RIG_DISPLAY"
rm -f "$state/state.env"
exit 0
