#!/usr/bin/env bash
# The same build packed twice, a few seconds apart, gives the same bytes: every time in the
# packages is the last commit's. Usage: reproducible_package_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

make_packages "$work/first"
first=("$deb" "$data_deb")
# Times in an archive count whole seconds.
sleep 1
make_packages "$work/second"
second=("$deb" "$data_deb")
for i in 0 1; do
  cmp -s "${first[i]}" "${second[i]}" || fail "$(basename "${first[i]}") differs between two runs of cpack:
$(cmp "${first[i]}" "${second[i]}" 2>&1 || true)"
done
