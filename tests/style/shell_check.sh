#!/usr/bin/env bash
# Every shell script of the tree, and the launcher as the build wrote it, clean under shellcheck at
# warning level, following what each script sources. Usage: shell_check.sh SOURCE_DIR LAUNCHER
set -euo pipefail
cd "$1"
scripts=()
while IFS= read -r -d '' script; do scripts+=("$script"); done < <(
  find . -path ./build -prune -o -name node_modules -prune -o -name .git -prune -o -type f -name '*.sh' -print0)
shellcheck -x -S warning "${scripts[@]}" .ci/run "$2"
