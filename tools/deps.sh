#!/bin/bash
# Installs what building and testing KAVO needs on Debian 12, only when
# something is missing, so a second run costs a few dpkg queries.
set -euo pipefail

PACKAGES=(cmake ninja-build g++-mingw-w64-i686 wine wine32:i386 xvfb
          fonts-wine fonts-dejavu-core fonts-liberation fonts-droid-fallback googletest
          fonts-urw-base35 fonts-dejavu-extra fonts-noto-mono fonts-noto-core fonts-symbola
          imagemagick x11-apps procps python3 perl
          unicode-data unicode-cldr-core libx11-data x11proto-dev python3-fonttools
          xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-xkb-utils
          xdotool xkb-data)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  as_root timeout 300 apt-get update -q
  # With the recommended packages: Wine draws through the X extensions they
  # bring (XRender among them), as on the machines the tests were made on.
  as_root timeout 1200 apt-get install -y -q "${missing[@]}"
fi

# The faces that the rig kinds "desktopfaces" and "iconfaces" unpack into
# their own folders (tests/rig/common.sh): downloaded, not installed, so
# that no other kind on the machine sees them.
. "$(dirname "$(readlink -f "$0")")/../tests/rig/common.sh"
mkdir -p "$RIG_FACE_DEBS"
for p in $RIG_FACE_PACKAGES $RIG_ICON_PACKAGES; do
  if ! ls "$RIG_FACE_DEBS/${p}"_*.deb >/dev/null 2>&1; then
    echo "deps: downloading $p"
    (cd "$RIG_FACE_DEBS" && timeout 600 apt-get download -q "$p")
  fi
done
