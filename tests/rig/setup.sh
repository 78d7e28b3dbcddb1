#!/bin/bash
# Fixture setup of the test run: the template prefixes that every test's rig
# copies (the default one, a German one, a Russian one, one that also
# sees a CJK font, one that sees the fonts of a desktop, one with a
# desktop's emoji, FreeFont, STIX and TeX Gyre faces besides, one with the
# thousands of entries of a font designer's desktop, one without a
# virtual desktop for two monitors, one with Windows' Wingdings and one
# with an icon face and Unifont), made
# once per
# run in the build tree.
#   setup.sh <state dir>
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/common.sh"
mkdir -p "${1:?state directory}" || exit 1
# Wine takes only an absolute prefix path.
state=$(readlink -f "$1")

# A run that was killed leaves its rigs behind: end what it started.
"$here/cleanup.sh" "$state" >/dev/null 2>&1

started=$(date +%s)
rig_start_xvfb 1280x1024x24 || exit 1
xvfb_pid=$RIG_XVFB_PID
export DISPLAY=$RIG_DISPLAY

# All templates at once: each wineboot takes some seconds.
pids=
for kind in $RIG_KINDS; do
  (
    if [ "$kind" = manyfaces ]; then rig_make_many_faces "$state/manyfaces" || exit 1; fi
    if [ "$kind" = symbolfaces ]; then rig_make_symbol_faces "$state/symbolfaces" || exit 1; fi
    if [ "$kind" = desktopfaces ]; then rig_make_desktop_faces "$state/desktopfaces" || exit 1; fi
    if [ "$kind" = iconfaces ]; then rig_make_icon_faces "$state/iconfaces" || exit 1; fi
    rig_kind_env "$kind" "$state"
    rig_make_prefix "$state/templates/$kind" "$(rig_kind_desktop "$kind")" \
      "$(rig_kind_faces "$kind" "$state")"
  ) &
  pids="$pids $!"
done
rc=0
for pid in $pids; do wait "$pid" || rc=1; done
rig_stop_xvfb "$xvfb_pid"
if [ $rc != 0 ]; then
  "$here/cleanup.sh" "$state"
  exit 1
fi
rig_log "template prefixes ready in $(( $(date +%s) - started )) s"
