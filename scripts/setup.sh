#!/usr/bin/env bash
# Installs whatever a fresh Debian 12 machine lacks for building, testing and
# running the demos. Packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-tools-dev libqt6opengl6-dev doxygen designer-qt6
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libical-dev python3-icalendar qt6-svg-dev librsvg2-bin
  python3-vobject
  fonts-dejavu-core fonts-liberation fonts-liberation2
  xvfb xauth x11-utils imagemagick xdotool openbox wmctrl
  python3-pyatspi at-spi2-core dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Keep the compiler cache outside the work tree so fresh clones reuse it,
# wherever they are checked out.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qxcomponents-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
mkdir -p "$CCACHE_DIR"
