#!/usr/bin/env bash
# Fetches Debian's SDL2 source package into DIR and unpacks the upstream source there, as
# DIR/SDL2-VERSION: scripts/sdl_source.sh DIR VERSION
# apt checks the files against the archive's signed index. Its lists and cache go to a folder of
# their own, so the machine's apt set-up is left as it was, and it works without root. Debian's two
# patches (sdl2-config's library path on multiarch systems, a test font) concern neither Windows nor
# the web, so the upstream tarball is built as it is.
set -euo pipefail
dir=$1
version=$2

# Only the packages' sources are wanted; the machine's list names the archive it may reach.
archive=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm main" >"$apt_dir/sources.list"
# apt's unprivileged download user cannot write into a private temporary folder, so as root it would
# download as root anyway, with a warning; saying so keeps the output clean.
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update >&2
(cd "$dir" && apt-get "${apt_options[@]}" source --download-only libsdl2 >&2)

tarball=$dir/libsdl2_$version+dfsg.orig.tar.gz
if [ ! -f "$tarball" ]; then
  echo "sdl_source.sh: Debian's libsdl2 source is not version $version:" "$dir"/libsdl2_*.orig.tar.* >&2
  exit 1
fi
tar -xzf "$tarball" -C "$dir"
