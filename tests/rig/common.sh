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

rig_log() { echo "rig: $*" >&2; }

# Windows form (Z: drive) of a Unix path.
rig_winpath() { local p; p=$(readlink -f "$1"); echo "Z:${p//\//\\}"; }

# True when pid $1 is alive and its command line contains $2.
rig_pid_is() {
  [ -n "$1" ] && [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -q -- "$2"
}

# Starts Xvfb on the first free display number from 90 on.
# Sets RIG_DISPLAY and RIG_XVFB_PID. Bounded: 10 s per attempt, 20 attempts.
rig_start_xvfb() {
  local geometry=${1:-1280x1024x24} n pid i
  for n in $(seq 90 109); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$geometry" -nolisten tcp -noreset </dev/null >/dev/null 2>&1 &
    pid=$!
    # The display is ours when the server's lock file names our pid:
    # another run may have taken the number a moment earlier.
    for i in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -dc 0-9 <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] && break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ] &&
       [ "$(tr -dc 0-9 <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
      RIG_DISPLAY=":$n"; RIG_XVFB_PID=$pid
      return 0
    fi
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  done
  rig_log "no free X display found"
  return 1
}

# Ends the Xvfb of pid $1 serving display $2, and nothing else.
rig_stop_xvfb() {
  local pid=$1 display=$2 i
  rig_pid_is "$pid" "Xvfb $display " || return 0
  kill "$pid" 2>/dev/null
  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
  return 0
}

# Ends every process of the prefix $1 and its wineserver.
rig_stop_prefix() {
  [ -d "$1" ] || return 0
  WINEPREFIX=$1 timeout -k 2 15 wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$1 timeout -k 2 15 wineserver -w >/dev/null 2>&1 || true
}

# Creates the prefix $1 afresh and provisions it: Wine's own fonts, the
# aliases of the faces the program names, and (when $2 is given, as WxH)
# a virtual desktop that every program of the prefix shows on.
# Leaves a persistent wineserver running. Run with DISPLAY set.
rig_make_prefix() {
  local prefix=$1 desktop=${2:-}
  rig_stop_prefix "$prefix"
  rm -rf "$prefix"
  mkdir -p "$prefix"
  export WINEPREFIX=$prefix
  timeout -k 5 180 wineboot -i >/dev/null 2>&1 || { rig_log "wineboot failed for $prefix"; return 1; }
  timeout -k 5 60 wineserver -w || true
  cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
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
  wineserver -p </dev/null >/dev/null 2>&1
}

# The exit trap of tools/start.sh and tools/bench.sh: ends the wineserver of
# their $prefix and the display they started ($xvfb_pid, empty for none).
rig_end_script() {
  rig_stop_prefix "$prefix"
  [ -n "$xvfb_pid" ] && rig_stop_xvfb "$xvfb_pid" "$DISPLAY"
}
