#!/bin/bash
# Builds KAVO and its benchmark, runs the benchmark under Wine on a virtual
# display of its own (prefix build/bench-prefix) and prints one table of
# medians against references run alternately in the same run. The table
# also goes to build/bench.md. A second, shorter run measures the hotkey, find mode and
# the paint at 192 DPI (prefix build/bench-prefix-192, a 1600x900 screen), a
# third find mode among thousands of font entries (build/bench-prefix-manyfaces),
# a fourth Ctrl+End in Unifont (build/bench-prefix-iconfaces), a fifth the
# hotkey with Notepad on the second of two monitors (prefix
# build/bench-prefix-monitors, the rig's Xorg; run as root).
# With --previous OLD.exe it measures only start to exit, this build against
# OLD.exe (another build of KAVO), alternately in one run. With --find it
# measures only the find mode rows, at 96 DPI and among thousands of font
# entries (about two minutes).
# Not a test: it fails only when it cannot run.
set -uo pipefail
previous= find_only=
if [ "${1:-}" = --previous ]; then
  previous=$(realpath "${2:?--previous needs a KAVO.exe}") || exit 1
elif [ "${1:-}" = --find ]; then
  find_only=1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh" || exit 1
build=$(bash "$root/tools/build.sh" | tail -n 1) || exit 1
timeout 600 cmake --build "$build" --target kavo_bench_all >&2 || exit 1
. "$root/tests/rig/common.sh"
rig_set_lang C.UTF-8
rig_known_fonts
log=$build/bench-wine.log
table=$build/bench-table.md

prefix= xvfb_pid= xorg_pid=
trap rig_end_script EXIT

# Always a display of its own: a desktop's window manager and other
# programs would be measured too. The prefix is made on the first run.
#   bench_rig <prefix> <WxH> [system DPI]
bench_rig() {
  prefix=$1
  export WINEPREFIX=$prefix
  rig_start_xvfb "$2x24" || return 1
  export DISPLAY=$RIG_DISPLAY
  xvfb_pid=$RIG_XVFB_PID
  if [ ! -f "$prefix/.kavo-provisioned" ]; then
    echo "bench: creating the Wine prefix $prefix" >&2
    rig_make_prefix "$prefix" "$2" || return 1
    [ -n "${3:-}" ] && rig_set_dpi "$prefix" "$3"
    touch "$prefix/.kavo-provisioned"
  fi
  wineserver -p </dev/null >/dev/null 2>&1
}
# One run of the benchmark into the table $2 of the build tree, bounded by
# $1 seconds; $3 the rows it takes (none: all of them); $4 the reference
# program (none: the minimal window program).
#   bench_run <limit> <table> [scaled | manyfaces | monitors | previous] [reference]
bench_run() {
  rm -f "$build/$2"
  timeout -k 10 "$1" wine "$build/bench/kavo_bench.exe" "$(rig_winpath "$build")\\$2" \
    "$(rig_winpath "$build/bin/KAVO.exe")" \
    "$(rig_winpath "${4:-$build/bench/kavo_bench_reference.exe}")" \
    "$(rig_winpath "$build/bench/kavo_bench_reference_fonts.exe")" \
    "$(rig_winpath "$build/bench/kavo_bench_probe.dll")" ${3:+"$3"} </dev/null >>"$log" 2>&1
}
bench_rig "$build/bench-prefix" 1024x768 || exit 1

rm -f "$log"
if [ -n "$previous" ]; then
  echo "bench: start to exit against $previous (about a minute)" >&2
  bench_run 600 bench-table-previous.md previous "$previous"
  [ -s "$build/bench-table-previous.md" ] || { echo "bench: no table (see $log)" >&2; exit 1; }
  cat "$build/bench-table-previous.md"
  exit 0
fi
# Find mode among thousands of font entries: the many faces of the test
# rig, in a prefix and on a display of their own.
bench_many_faces() {
  rig_end_script
  xvfb_pid=
  rig_make_many_faces "$build/bench-manyfaces" || exit 1
  rig_many_fonts "$build/bench-manyfaces"
  bench_rig "$build/bench-prefix-manyfaces" 1024x768 || exit 1
  bench_run 600 bench-table-manyfaces.md manyfaces
}
load_before=$(cut -d ' ' -f 1 /proc/loadavg)
if [ -n "$find_only" ]; then
  echo "bench: find mode at 96 DPI, then among thousands of font entries" >&2
  bench_run 600 bench-table-find.md find
  bench_many_faces
  echo "Run $(date -u '+%Y-%m-%d %H:%M UTC'), load average $load_before before and" \
       "$(cut -d ' ' -f 1 /proc/loadavg) after."
  cat "$build/bench-table-find.md" 2>/dev/null || echo "bench: no table (see $log)" >&2
  cat "$build/bench-table-manyfaces.md" 2>/dev/null
  exit 0
fi
echo "bench: running (about five minutes)" >&2
bench_run 1200 bench-table.md
rc=$?
if [ ! -s "$table" ]; then
  echo "bench: no table (exit code $rc, see $log)" >&2
  exit 1
fi

# The same KAVO at 192 DPI, in a prefix and on a display of their own.
rig_end_script
xvfb_pid=
bench_rig "$build/bench-prefix-192" 1600x900 192 || exit 1
scaled=$build/bench-table-192.md
echo "bench: running at 192 DPI (about a minute)" >&2
bench_run 600 bench-table-192.md scaled
[ -s "$scaled" ] || echo "bench: no table at 192 DPI (see $log)" >&2
many=$build/bench-table-manyfaces.md
echo "bench: running among thousands of font entries (about half a minute)" >&2
bench_many_faces
[ -s "$many" ] || echo "bench: no table among many font entries (see $log)" >&2
# Ctrl+End in a face of 57,000 characters: the rig's icon faces (Unifont
# among them, unpacked from the package tools/deps.sh keeps), in a prefix
# and on a display of their own.
rig_end_script
xvfb_pid=
rig_make_icon_faces "$build/bench-iconfaces" || exit 1
rig_many_fonts "$build/bench-iconfaces"
bench_rig "$build/bench-prefix-iconfaces" 1024x768 || exit 1
unifont=$build/bench-table-unifont.md
echo "bench: running with Unifont (about half a minute)" >&2
bench_run 600 bench-table-unifont.md unifont
[ -s "$unifont" ] || echo "bench: no table with Unifont (see $log)" >&2
# The hotkey once more on two monitors, Notepad on the second one: the
# rig's Xorg (root only, as Xorg needs), a prefix without a virtual desktop.
rig_end_script
xvfb_pid=
rig_known_fonts
monitors=$build/bench-table-monitors.md
rm -f "$monitors"
if [ "$(id -u)" = 0 ]; then
  prefix=$build/bench-prefix-monitors
  export WINEPREFIX=$prefix
  mkdir -p "$build/bench-xorg"
  RIG_XORG_PID=
  rig_start_xorg right "$build/bench-xorg"
  started=$?
  xorg_pid=$RIG_XORG_PID
  export DISPLAY=$RIG_DISPLAY
  if [ $started = 0 ] && [ ! -f "$prefix/.kavo-provisioned" ]; then
    echo "bench: creating the Wine prefix $prefix" >&2
    rig_make_prefix "$prefix" && touch "$prefix/.kavo-provisioned"
  fi
  if [ -f "$prefix/.kavo-provisioned" ] && [ $started = 0 ]; then
    wineserver -p </dev/null >/dev/null 2>&1
    echo "bench: running on two monitors (about a minute)" >&2
    bench_run 600 bench-table-monitors.md monitors
  fi
fi
[ -s "$monitors" ] || echo "bench: no table on two monitors (see $log)" >&2
# The load of the machine during the run says how far the figures of
# other runs can be compared with these.
{
  echo "Run $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores" \
       "($(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1)), $(wine --version)," \
       "load average $load_before before and $(cut -d ' ' -f 1 /proc/loadavg) after the run."
  echo
  cat "$table"
  if [ -s "$scaled" ]; then
    echo
    echo "At 192 DPI:"
    echo
    cat "$scaled"
  fi
  if [ -s "$many" ]; then
    echo
    echo "Among thousands of font entries:"
    echo
    cat "$many"
  fi
  if [ -s "$unifont" ]; then
    echo
    echo "With Unifont:"
    echo
    cat "$unifont"
  fi
  if [ -s "$monitors" ]; then
    echo
    echo "On two monitors:"
    echo
    cat "$monitors"
  fi
} >"$build/bench.md"
cat "$build/bench.md"
