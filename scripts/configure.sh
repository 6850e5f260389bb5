#!/usr/bin/env bash
# Configures one of the presets in CMakePresets.json: scripts/configure.sh PRESET [cmake options...]
# A build folder an older checkout made with another generator is configured afresh instead of
# stopping the build.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! said=$(cmake --preset "$@" 2>&1 >/dev/null); then
  if ! grep -q "Does not match the generator used previously" <<<"$said"; then
    echo "$said" >&2
    exit 1
  fi
  echo "configure.sh: the build folder of preset $1 was made with another generator; configuring it afresh" >&2
  cmake --preset "$@" --fresh >/dev/null
fi
