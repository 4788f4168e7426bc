#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; with --tests also
# what the tests need, with --fuzz what scripts/fuzz.sh needs. Further arguments name more
# packages. Uses sudo when not run as root.
set -euo pipefail

# Fonts: the offscreen and minimal platforms the window tests run on draw text with them.
# Qt Charts' CMake package needs Qt OpenGL's, which qt6-charts-dev does not pull in. Fontconfig's
# headers: the window reads the font configuration ahead of Qt.
packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev
  libgl-dev libfontconfig-dev fonts-dejavu-core)
while [ $# -gt 0 ]; do
  case "$1" in
    --tests)
      # The package test: cpack's dependency lookup (dpkg-shlibdeps), Debian's checker and the
      # desktop entry and AppStream validators.
      packages+=(dpkg-dev lintian desktop-file-utils appstream) ;;
    --fuzz)
      # clang with its libFuzzer and sanitizer runtimes.
      packages+=(clang libclang-rt-dev) ;;
    *) break ;;
  esac
  shift
done
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
