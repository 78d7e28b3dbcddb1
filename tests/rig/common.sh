# Shared pieces of the Wine rig: display, prefix, wineserver.
# Sourced by the fixture scripts, the test wrapper and tools/start.sh.

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs while a prefix is created.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win32

# The locale Wine takes from the environment, and nothing else of it.
rig_set_lang() {
  local v
  for v in $(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p'); do unset "$v"; done
  # LC_ALL too: with LANG alone Wine keeps the US keyboard layout when
  # the C library has no such locale; LC_ALL works either way.
  export LANG=$1
  export LC_ALL=$1 2>/dev/null
}

# Only the fonts of the packages the rig installs, so that font lists and
# pictures are the same on every machine.
rig_known_fonts() {
  export FONTCONFIG_FILE
  FONTCONFIG_FILE=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/fonts.conf
}

# The same fonts and a CJK face with a vertical-writing twin, as Linux
# desktops and recent Windows have.
rig_cjk_fonts() {
  export FONTCONFIG_FILE
  FONTCONFIG_FILE=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/fonts-cjk.conf
}

# The fonts of a desktop's Wine, which sees every font of the machine.
rig_desktop_fonts() {
  export FONTCONFIG_FILE
  FONTCONFIG_FILE=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/fonts-desktop.conf
}

# The faces of a desktop with thousands of entries, made in $1 (the state
# directory's "manyfaces", or the benchmark's) by tests/rig/many_faces.py,
# with the rig's own fonts beside them.
RIG_MANY_FACES=500
rig_make_many_faces() {
  local dir=$1
  [ -f "$dir/fonts.conf" ] && return 0
  rm -rf "$dir"
  timeout 60 /usr/bin/python3 "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/many_faces.py" \
    "$dir" "$RIG_MANY_FACES" || { rig_log "the many faces were not made in $dir"; rm -rf "$dir"; return 1; }
}

# The faces a Debian desktop has besides those of the desktop kind, each
# package unpacked (dpkg -x) into $1 (the state directory's "desktopfaces")
# from the copy tools/deps.sh downloads: installed, they would change the
# desktop kind of every worktree on the machine. With the desktop kind's
# folders, its fonts.conf shows them.
RIG_FACE_PACKAGES="fonts-noto-color-emoji fonts-freefont-ttf fonts-stix fonts-texgyre fonts-noto-ui-core"
RIG_FACE_DEBS=${XDG_CACHE_HOME:-$HOME/.cache}/kavo/rig-debs
rig_make_desktop_faces() {
  local dir=$1 package deb
  [ -f "$dir/fonts.conf" ] && return 0
  rm -rf "$dir"
  mkdir -p "$dir/root" || return 1
  for package in $RIG_FACE_PACKAGES; do
    deb=$(ls "$RIG_FACE_DEBS/${package}"_*.deb 2>/dev/null | head -n 1)
    if [ -z "$deb" ] || ! dpkg -x "$deb" "$dir/root"; then
      rig_log "no $package in $RIG_FACE_DEBS (tools/deps.sh downloads it)"
      rm -rf "$dir"
      return 1
    fi
  done
  sed -e "s|<cachedir|<dir>$dir/root/usr/share/fonts</dir>\n  <dir>$dir/root/usr/share/texmf/fonts</dir>\n  <cachedir|" \
    "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/fonts-desktop.conf" >"$dir/fonts.conf.new" &&
    mv "$dir/fonts.conf.new" "$dir/fonts.conf"
}

# The symbol faces as Windows has them, made in $1 (the state directory's
# "symbolfaces") by tests/rig/symbol_faces.py: a Wingdings with its glyphs
# at the bytes where Windows' own has them, in place of Wine's.
rig_make_symbol_faces() {
  local dir=$1
  [ -f "$dir/wingding.ttf" ] && return 0
  rm -rf "$dir"
  timeout 60 /usr/bin/python3 "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/symbol_faces.py" \
    "$dir" || { rig_log "the symbol faces were not made in $dir"; rm -rf "$dir"; return 1; }
}

rig_many_fonts() {
  export FONTCONFIG_FILE=$1/fonts.conf
}

# An icon face and a face of 57,000 characters beside the rig's own fonts,
# made in $1 (the state directory's "iconfaces") from the packages
# tools/deps.sh keeps in $RIG_FACE_DEBS, unpacked and never installed: the
# desktop kind, which sees every font of the machine, keeps its fonts.
# Font Awesome's TrueType file (its icons in the private use area, named
# in its 'post' table, which the OpenType file of the package leaves
# without names) and Unifont's OpenType file.
RIG_ICON_PACKAGES="fonts-font-awesome fonts-unifont"
rig_make_icon_faces() {
  local dir=$1 deb
  [ -f "$dir/fonts.conf" ] && return 0
  rm -rf "$dir"
  mkdir -p "$dir/unpacked" "$dir/fonts" || return 1
  for deb in "$RIG_FACE_DEBS"/fonts-font-awesome_*.deb "$RIG_FACE_DEBS"/fonts-unifont_*.deb; do
    dpkg -x "$deb" "$dir/unpacked" || { rig_log "$deb was not unpacked"; rm -rf "$dir"; return 1; }
  done
  cp "$dir/unpacked/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf" \
     "$dir/unpacked/usr/share/fonts/opentype/unifont/unifont.otf" "$dir/fonts/" || {
    rig_log "the icon faces were not found"; rm -rf "$dir"; return 1; }
  rm -rf "$dir/unpacked"
  cat >"$dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <dir>$dir/fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
CONF
}

rig_log() { echo "rig: $*" >&2; }

# Windows form (Z: drive) of a Unix path.
rig_winpath() { local p; p=$(readlink -f "$1"); echo "Z:${p//\//\\}"; }

# True when pid $1 is alive and its command line contains $2.
rig_pid_is() {
  [ -n "$1" ] && [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -q -- "$2"
}

# Starts Xvfb on a display number the server picks itself (-displayfd):
# parallel rigs never race for one. Sets RIG_DISPLAY and RIG_XVFB_PID.
# Bounded: 20 s.
rig_start_xvfb() {
  local geometry=${1:-1280x1024x24} fifo n pid
  fifo=$(mktemp -u /tmp/kavo-xvfb.XXXXXX)
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset </dev/null >/dev/null 2>&1 3>"$fifo" &
  pid=$!
  n=$(timeout 20 head -n 1 "$fifo")
  rm -f "$fifo"
  if [ -n "$n" ] && kill -0 "$pid" 2>/dev/null; then
    RIG_DISPLAY=":$n"; RIG_XVFB_PID=$pid
    return 0
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  rig_log "Xvfb did not start"
  return 1
}

# Ends the X server of pid $1 that started as "$2 -displayfd" (the rig's
# Xvfb or Xorg), and nothing else.
rig_stop_server() {
  local pid=$1 i
  rig_pid_is "$pid" "$2 -displayfd" || return 0
  kill "$pid" 2>/dev/null
  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
  return 0
}
rig_stop_xvfb() { rig_stop_server "$1" Xvfb; }
rig_stop_xorg() { rig_stop_server "$1" Xorg; }

# Two monitors side by side, as a desk has them: Xorg's dummy driver with
# two RandR outputs, the primary 1024x768 at 0,0 and a second one of
# 1280x1024 right of it, or left of it with $1 = left. Started on a display
# number the server picks itself, with its configuration and log in the
# directory $2; returns once the server reports both monitors, which Wine
# must see from its start. Needs root, as Xorg does. Sets RIG_DISPLAY and
# RIG_XORG_PID. Bounded: about 30 s.
rig_start_xorg() {
  local side=${1:-right} dir=$2 fifo n pid i
  cat >"$dir/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 262144
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
  Modeline "1280x1024" 109.00 1280 1368 1496 1712 1024 1027 1034 1063 -hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768"
    Virtual 2304 1024
  EndSubSection
EndSection
CONF
  fifo=$(mktemp -u /tmp/kavo-xorg.XXXXXX)
  mkfifo "$fifo" || return 1
  Xorg -displayfd 3 -config "$dir/xorg.conf" -noreset -novtswitch -sharevts -nolisten tcp \
    -logfile "$dir/xorg.log" </dev/null >/dev/null 2>&1 3>"$fifo" &
  pid=$!
  n=$(timeout 20 head -n 1 "$fifo")
  rm -f "$fifo"
  if [ -z "$n" ] || ! kill -0 "$pid" 2>/dev/null; then
    rig_stop_xorg "$pid"
    rig_log "Xorg did not start (see $dir/xorg.log)"
    return 1
  fi
  RIG_DISPLAY=":$n" RIG_XORG_PID=$pid
  local x="timeout 10 env DISPLAY=$RIG_DISPLAY xrandr"
  # Both modes for the second output: the tests set it to the smaller one.
  $x --addmode DUMMY1 1280x1024 && $x --addmode DUMMY1 1024x768 &&
    $x --output DUMMY1 --mode 1280x1024 --"$side"-of DUMMY0 || { rig_log "xrandr failed"; return 1; }
  for i in $(seq 50); do
    $x --listmonitors 2>/dev/null | grep -q '^Monitors: 2' && return 0
    sleep 0.2
  done
  rig_log "Xorg shows no second monitor"
  return 1
}

# Ends every process of the prefix $1 and its wineserver.
rig_stop_prefix() {
  [ -d "$1" ] || return 0
  WINEPREFIX=$1 timeout -k 2 15 wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$1 timeout -k 2 15 wineserver -w >/dev/null 2>&1 || true
}

# Creates the prefix $1 afresh and provisions it: Wine's own fonts (those
# of the folder $3, when given, in place of the files of the same name),
# the aliases of the faces the program names, and (when $2 is given, as
# WxH) a virtual desktop that every program of the prefix shows on.
# Returns once the prefix's wineserver has ended and saved the registry, so
# the prefix can be copied. Run with DISPLAY set.
rig_make_prefix() {
  local prefix=$1 desktop=${2:-} faces=${3:-}
  rig_remove_prefix "$prefix"
  mkdir -p "$prefix"
  export WINEPREFIX=$prefix
  timeout -k 5 180 wineboot -i >/dev/null 2>&1 || { rig_log "wineboot failed for $prefix"; return 1; }
  timeout -k 5 60 wineserver -w || true
  cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
  if [ -n "$faces" ]; then cp "$faces"/*.ttf "$prefix/drive_c/windows/Fonts/" || return 1; fi
  local reg="$prefix/kavo-rig.reg"
  {
    printf 'REGEDIT4\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"Arial"="Liberation Sans"\r\n'
    printf '"Times New Roman"="Liberation Serif"\r\n'
    printf '"Courier New"="Liberation Mono"\r\n\r\n'
    # A crashing program ends instead of waiting at a dialog.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n'
    printf '"ShowCrashDialog"=dword:00000000\r\n\r\n'
    if [ -n "$desktop" ]; then
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n'
      printf '"Desktop"="Default"\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n'
      printf '"Default"="%s"\r\n\r\n' "$desktop"
    fi
  } >"$reg"
  timeout -k 5 60 wine regedit /S "$(rig_winpath "$reg")" >/dev/null 2>&1 || { rig_log "regedit failed for $prefix"; return 1; }
  timeout -k 5 60 wineserver -w || true
}

# A copy of the prefix $1 at $2. Wine's own programs and libraries in
# system32 (nine tenths of a prefix) are hard links: no test writes them,
# and a test that moves one away renames only its own link.
rig_copy_prefix() {
  local from=$1 to=$2
  rm -rf "$to"
  mkdir -p "$to" || return 1
  tar -C "$from" --exclude=./drive_c/windows/system32 -cf - . | tar -C "$to" -xf - || return 1
  cp -al "$from/drive_c/windows/system32" "$to/drive_c/windows/"
}

# The exit trap of tools/start.sh and tools/bench.sh: ends the wineserver of
# their $prefix and the display they started ($xvfb_pid or $xorg_pid,
# empty for none).
rig_end_script() {
  rig_stop_prefix "$prefix"
  [ -n "$xvfb_pid" ] && rig_stop_xvfb "$xvfb_pid"
  [ -n "${xorg_pid:-}" ] && rig_stop_xorg "$xorg_pid"
  return 0
}

# The locale and fonts of a rig kind: default, german, russian, cjk,
# desktop, desktopfaces, manyfaces (whose faces are in the state directory
# $2),
# twomonitors (the default's, on two monitors) or symbolfaces (the
# default's, with Windows' Wingdings for Wine's: rig_kind_faces) or
# iconfaces (the default's, with Font Awesome and Unifont beside them).
RIG_KINDS="default german russian cjk desktop desktopfaces manyfaces twomonitors symbolfaces iconfaces"
# The virtual desktop of a kind's prefix: one monitor only, so the
# two-monitor kind has none and its programs show on the X screen itself.
rig_kind_desktop() {
  [ "$1" = twomonitors ] || echo 1024x768
}
# The folder of faces that a kind's prefix has in place of Wine's own, in
# the state directory $2; none for most kinds.
rig_kind_faces() {
  [ "$1" = symbolfaces ] && echo "$2/symbolfaces"
  return 0
}

# The kind onelayout is a session whose X keyboard map has one layout and
# no Latin letters (KAVO_RIG_LAYOUT: ru, the default, gr or il), set on the
# display before Wine starts, with the language of that layout; its prefix
# is the Russian template for ru, the default one otherwise.
rig_layout() { echo "${KAVO_RIG_LAYOUT:-ru}"; }
rig_kind_template() {
  case $1 in
    onelayout) [ "$(rig_layout)" = ru ] && echo russian || echo default ;;
    *) echo "$1" ;;
  esac
}
rig_kind_env() {
  rig_known_fonts
  case $1 in
    onelayout)
      case $(rig_layout) in
        gr) rig_set_lang el_GR.UTF-8 ;;
        il) rig_set_lang he_IL.UTF-8 ;;
        *) rig_set_lang ru_RU.UTF-8 ;;
      esac ;;
    manyfaces) rig_many_fonts "$2/manyfaces"; rig_set_lang C.UTF-8 ;;
    iconfaces) rig_many_fonts "$2/iconfaces"; rig_set_lang C.UTF-8 ;;
    german) rig_set_lang de_DE.UTF-8 ;;
    russian) rig_set_lang ru_RU.UTF-8 ;;
    cjk) rig_cjk_fonts; rig_set_lang C.UTF-8 ;;
    desktop) rig_desktop_fonts; rig_set_lang C.UTF-8 ;;
    desktopfaces) rig_many_fonts "$2/desktopfaces"; rig_set_lang C.UTF-8 ;;
    *) rig_set_lang C.UTF-8 ;;
  esac
}

# Ends every process of the prefix $1 and removes it with its wineserver's
# socket folder, /tmp/<the name in the prefix's file "wineserver">/
# server-<device>-<inode of the prefix>, which would stay behind for good.
rig_remove_prefix() {
  local prefix=$1 base socket
  [ -d "$prefix" ] || return 0
  rig_stop_prefix "$prefix"
  base=$(tr -dc 'A-Za-z0-9-' 2>/dev/null <"$prefix/wineserver")
  socket=/tmp/$base/server-$(stat -c %D "$prefix")-$(printf %x "$(stat -c %i "$prefix")")
  rm -rf "$prefix"
  case $base in
    wine-?*) rm -rf "$socket"; rmdir "/tmp/$base" 2>/dev/null ;;
  esac
  return 0
}

# One test's rig in the directory $3: a display of its own and a copy of the
# run's template prefix of kind $2 (made by setup.sh in the state directory
# $1), with a persistent wineserver. Exports DISPLAY and WINEPREFIX. What it
# starts is written to $3/rig.env at once, so that the run's cleanup can end
# the rig of a test that was killed.
# With KAVO_RIG_DPI set (kavo_add_test's DPI), the system DPI of the copy is
# that value, on a desktop big enough for a strip scaled to 200 per cent.
# The kind twomonitors has Xorg with two monitors instead of Xvfb, the
# second one left of the primary when KAVO_RIG_SECOND is "left".
rig_open() {
  local state=$1 kind=$2 dir=$3 screen=1280x1024x24
  rig_kind_env "$kind" "$state"
  mkdir -p "$dir" || return 1
  echo "RIG_PREFIX=$dir/prefix" >"$dir/rig.env"
  [ -n "${KAVO_RIG_DPI:-}" ] && screen=1920x1200x24
  if [ "$kind" = twomonitors ]; then
    rig_start_xorg "${KAVO_RIG_SECOND:-right}" "$dir"
    local started=$?
    [ -n "${RIG_XORG_PID:-}" ] && echo "RIG_XORG_PID=$RIG_XORG_PID" >>"$dir/rig.env"
    [ $started = 0 ] || return 1
  else
    rig_start_xvfb $screen || return 1
    echo "RIG_XVFB_PID=$RIG_XVFB_PID" >>"$dir/rig.env"
  fi
  export DISPLAY=$RIG_DISPLAY WINEPREFIX=$dir/prefix
  if [ "$kind" = onelayout ]; then
    timeout 10 setxkbmap -display "$RIG_DISPLAY" "$(rig_layout)" ||
      { rig_log "setxkbmap $(rig_layout) failed"; return 1; }
  fi
  rig_copy_prefix "$state/templates/$(rig_kind_template "$kind")" "$WINEPREFIX" ||
    { rig_log "cannot copy the $kind prefix"; return 1; }
  [ -n "${KAVO_RIG_DPI:-}" ] && rig_set_dpi "$WINEPREFIX" "$KAVO_RIG_DPI"
  wineserver -p </dev/null >/dev/null 2>&1
}

# The system DPI (LogPixels, which the wineserver reads when it starts) and
# a 1600x900 desktop, written into the user registry of the prefix $1 whose
# wineserver is not running; a key given again later in the file wins.
rig_set_dpi() {
  local now
  now=$(date +%s)
  printf '\n[Control Panel\\\\Desktop] %s\n"LogPixels"=dword:%08x\n' "$now" "$2" >>"$1/user.reg"
  printf '\n[Software\\\\Wine\\\\Explorer\\\\Desktops] %s\n"Default"="1600x900"\n' "$now" >>"$1/user.reg"
}

# Ends what rig_open started in the directory $1: every process of its
# prefix, its wineserver and its display; then removes the prefix. The
# test's output files stay.
rig_close() {
  local dir=$1 RIG_PREFIX= RIG_XVFB_PID= RIG_XORG_PID=
  [ -f "$dir/rig.env" ] || return 0
  . "$dir/rig.env"
  rig_remove_prefix "$RIG_PREFIX"
  [ -n "$RIG_XVFB_PID" ] && rig_stop_xvfb "$RIG_XVFB_PID"
  [ -n "$RIG_XORG_PID" ] && rig_stop_xorg "$RIG_XORG_PID"
  rm -f "$dir/rig.env"
}
