#!/bin/bash
# Fixture cleanup: ends what any test's rig still runs (a test killed by
# CTest cannot end its own) and removes the rigs' prefixes and the templates.
#   cleanup.sh <state dir>
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/common.sh"
state=${1:?state directory}
[ -d "$state" ] || exit 0
for env in "$state"/rigs/*/rig.env; do
  [ -f "$env" ] && rig_close "$(dirname "$env")" &
done
wait
for kind in $RIG_KINDS; do rig_remove_prefix "$state/templates/$kind" & done
wait
rm -rf "$state/templates" "$state/manyfaces" "$state/symbolfaces" "$state/iconfaces"
exit 0
