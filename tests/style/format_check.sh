#!/usr/bin/env bash
# Every C++ file of the tree as clang-format writes it in the house style (.clang-format). Prints
# what differs. Usage: format_check.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
cd "$1"
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  find . -path ./build -prune -o -name node_modules -prune -o -name .git -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
"$2" --dry-run --Werror "${files[@]}"
