#!/usr/bin/env bash
# The manual page as installed renders without a warning from groff or man, names this version
# and documents every option the command answers. Usage: manual_page_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

install_to "$work/usr"
page=$work/usr/share/man/man6/quorvalen.6.gz
[ -f "$page" ] || fail "no manual page at $page"
report=$(zcat "$page" | groff -man -ww -z 2>&1) || fail "groff: $report"
[ -z "$report" ] || fail "groff: $report"
report=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") || fail "man: $report"
[ -z "$report" ] || fail "man: $report"

zcat "$page" | grep -q "^\.TH QUORVALEN 6 [0-9-]* \"Quorvalen $version\"" || fail "the page's title does not name version $version"
for option in '\\-\\-help' '\\-h' '\\-\\-version'; do
  zcat "$page" | grep -q -- "^\.[BT].*$option" || fail "the page does not document $option"
done
