#!/usr/bin/env bash
# Builds Release with the benchmarks and prints one table: every benchmark's figures beside their
# goals, each the median of several runs with the spread (lowest to highest) where the figure
# swings on a shared machine.
#
# Every program build/tests/bench/*_bench and every script bench/*_bench.sh is a benchmark: it is run
# under Xvfb (for those that open a window), a script with the game's folder build/tests/bin as its one
# argument, and each line it prints of the form
#     figure<TAB>name<TAB>value<TAB>unit<TAB>goal        (goal "<= 5", ">= 20000" or "-")
# becomes a row of the table (bench/figure.h prints them). A new benchmark shows up by following
# that rule; BENCH_RUNS_<name> (say BENCH_RUNS_pacing_bench=1) sets how often one runs.
# Usage: ./bench.sh   (builds the tests preset in build/tests; BENCH_RUNS sets the runs of every benchmark)
set -euo pipefail
cd "$(dirname "$0")"
build=build/tests
./scripts/setup.sh test
./scripts/build.sh tests >/dev/null

# Runs of each benchmark: the quick and noisy ones more often.
runs_of() {
  local override="BENCH_RUNS_$1"
  if [ -n "${!override:-}" ]; then echo "${!override}"; return; fi
  if [ -n "${BENCH_RUNS:-}" ]; then echo "$BENCH_RUNS"; return; fi
  case $1 in
    drawing_bench | present_bench | mixer_bench) echo 5 ;;
    headless_game_bench) echo 1 ;;  # five games already, and their median
    startup_bench) echo 1 ;;  # five starts already
    *) echo 3 ;;
  esac
}

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
run() {  # name, then the command
  local name=$1; shift
  local runs i
  runs=$(runs_of "$name")
  for ((i = 1; i <= runs; i++)); do
    echo "$name: run $i of $runs" >&2
    scripts/on_display.sh "-screen 0 1920x1080x24" "$@" 2>/dev/null | grep '^figure' >>"$figures" ||
      echo "$name: run $i gave no figures" >&2
  done
}
for program in "$build"/bench/*_bench; do run "$(basename "$program")" "$program"; done
for script in bench/*_bench.sh; do run "$(basename "$script" .sh)" "$script" "$build/bin"; done

# Rows in the order the figures first came; median and spread of each figure's values.
awk -F '\t' '
  !($2 in count) { order[++rows] = $2; unit[$2] = $4; goal[$2] = $5 }
  { values[$2, ++count[$2]] = $3 }
  function sorted(name, n,   i, j, t) {
    for (i = 1; i <= n; i++) v[i] = values[name, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  }
  function meets(value, goal,   bound) {
    if (goal == "-") return ""
    bound = substr(goal, 4) + 0
    return (substr(goal, 1, 2) == "<=" ? value <= bound : value >= bound) ? "met" : "NOT met"
  }
  BEGIN { printf "%-50s %22s %20s %22s\n", "benchmark", "median", "spread (runs)", "goal" }
  END {
    for (r = 1; r <= rows; r++) {
      name = order[r]; n = count[name]; sorted(name, n)
      median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      spread = n > 1 ? sprintf("%g-%g (%d)", v[1], v[n], n) : "(1)"
      printf "%-50s %22s %20s %22s  %s\n", name, sprintf("%g %s", median, unit[name]), spread,
             goal[name] == "-" ? "-" : goal[name] " " unit[name], meets(median, goal[name])
    }
  }' "$figures"
