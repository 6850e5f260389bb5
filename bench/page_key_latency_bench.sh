#!/usr/bin/env bash
# Key to picture in the web page in headless Chromium at 1024x768 (tests/web/key_latency.js): over
# PRESSES presses of Right and Left in play at random moments, each held 100 ms, from the keydown's
# time stamp to the worker's answer for the first frame that shows the ship moved.
# Usage: bench/page_key_latency_bench.sh BIN_DIR [PRESSES]   (BIN_DIR as build/tests/bin; the page
#        is the one built beside it, build/web/site: cmake --workflow --preset web)
#        (goals: median <= 22 ms, 95th percentile <= 34 ms)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:?usage: $0 BIN_DIR [PRESSES]}/../../web/site
[ -f "$site/quorvalen.wasm" ] || { echo "page_key_latency_bench: no page in $site (cmake --workflow --preset web)" >&2; exit 1; }
[ -d "$root/tests/web/node_modules" ] || { echo "page_key_latency_bench: run npm ci in tests/web first" >&2; exit 1; }
node "$root/tests/web/key_latency.js" chromium "$site" "${2:-40}"
