#!/bin/bash
# Installs what is missing, builds, and starts KAVO under Wine in a private
# prefix (build/run-prefix, headless build/run-prefix-headless). Without a display it starts a virtual one,
# brings KAVO's window up, writes build/kavo-screenshot.png and ends
# everything it started; on a desktop it simply runs KAVO. Headless,
# KAVO_DPI=144 (say) gives the prefix that system DPI on a 1600x900 screen
# (prefix build/run-prefix-headless-144, build/kavo-screenshot-144.png);
# KAVO_FIND=arrow shows find mode with the query "arrow".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh" || exit 1
# Only KAVO and the small program that brings its window up headless.
build=$(bash "$root/tools/build.sh" KAVO kavo_peer | tail -n 1) || exit 1
. "$root/tests/rig/common.sh"
rig_set_lang "${KAVO_LANG:-C.UTF-8}"
exe=$build/bin/KAVO.exe
peer=$build/tests/kavo_peer.exe
prefix=$build/run-prefix
log=$build/run-wine.log
export WINEPREFIX=$prefix

xvfb_pid=
trap rig_end_script EXIT
dpi=${KAVO_DPI:-}
screen=1024x768
[ -n "$dpi" ] && screen=1600x900

if [ -z "${DISPLAY:-}" ]; then
  rig_start_xvfb ${screen}x24 || exit 1
  export DISPLAY=$RIG_DISPLAY
  xvfb_pid=$RIG_XVFB_PID
fi
# Headless, the prefix's programs share one virtual desktop of Wine's own,
# which draws the frames that no window manager would.
desktop=
if [ -n "$xvfb_pid" ]; then
  prefix=$build/run-prefix-headless${dpi:+-$dpi}
  desktop=$screen
  rig_known_fonts
fi
export WINEPREFIX=$prefix
if [ ! -f "$prefix/.kavo-provisioned" ]; then
  echo "start: creating the Wine prefix $prefix"
  rig_make_prefix "$prefix" $desktop || exit 1
  [ -n "$xvfb_pid" ] && [ -n "$dpi" ] && rig_set_dpi "$prefix" "$dpi"
  touch "$prefix/.kavo-provisioned"
fi
wineserver -p </dev/null >/dev/null 2>&1

if [ -z "$xvfb_pid" ]; then
  echo "start: running $exe on $DISPLAY (quit it from its menu)"
  wine "$exe" </dev/null >"$log" 2>&1
  exit 0
fi

wine "$exe" </dev/null >"$log" 2>&1 &
if ! timeout 40 wine "$peer" restore clsPLON 30000 </dev/null >>"$log" 2>&1; then
  echo "start: KAVO's window did not appear (see $log)" >&2
  exit 1
fi
# KAVO_FIND="query" shows find mode with that query in the screenshot.
if [ -n "${KAVO_FIND:-}" ]; then
  timeout 20 wine "$peer" find clsPLON 2000 "$KAVO_FIND" </dev/null >>"$log" 2>&1
fi
sleep 2
shot=$build/kavo-screenshot${dpi:+-$dpi}.png
if timeout 30 import -display "$DISPLAY" -window root "$shot"; then
  echo "start: screenshot written to $shot"
else
  echo "start: screenshot failed" >&2
fi
timeout 20 wine "$peer" quit clsPLON 2000 </dev/null >>"$log" 2>&1
for i in $(seq 100); do
  [ -n "$(jobs -rp)" ] || break
  sleep 0.1
done
exit 0
