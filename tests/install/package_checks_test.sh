#!/usr/bin/env bash
# The packages as Debian checks them: lintian finds nothing at all, not even an informational or
# pedantic note, beyond the overrides the packages carry; hardening-check finds every protection
# Debian's build flags give in the packaged game. Usage: package_checks_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

make_packages "$work/package"
# lintian complains to stderr when run as root; its findings are on stdout.
report=$(lintian --info --pedantic --fail-on error,warning,info,pedantic "$deb" "$data_deb" 2>/dev/null) ||
  fail "lintian: ${report:-failed}"
[ -z "$report" ] || fail "lintian: $report"

dpkg-deb -x "$deb" "$work/root"
# Control flow protection is not among Debian 12's build flags, so it is left out of the check.
report=$(hardening-check --nocfprotection "$work/root/usr/libexec/quorvalen/quorvalen") ||
  fail "hardening-check: $report"
