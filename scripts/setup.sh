#!/usr/bin/env bash
# Installs the Debian packages the game, its asset builder and its tests need, if any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config clang libclang-rt-14-dev libsdl2-dev libx11-dev libgtest-dev libbenchmark-dev
          xvfb xauth xdotool imagemagick sox x11-utils)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "quorvalen: these packages are missing; install them as root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
