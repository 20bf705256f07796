#!/usr/bin/env bash
# Runs the libFuzzer programs of a fuzz build one after the other, each for a bounded time,
# at low priority:  run_fuzz.sh <fuzz build folder> <seconds per target> [target...]
# Each target starts from its seeds, its regression inputs and the corpus it grew in earlier
# runs (kept in the build folder, and cut down after each run to the inputs that give all of
# its coverage). Each target's speed (inputs a second, from libFuzzer's count of inputs run
# and the time it ran) is reported after it and in a table at the end. Every input that
# crashes, hangs or runs out of memory is written into tests/fuzz/regressions/<target>/,
# where ctest replays it from then on.
set -uo pipefail
build=${1:?fuzz build folder}
seconds=${2:?seconds per target}
shift 2
wanted=" $* "

list="$build/fuzz_targets.txt"
[ -f "$list" ] || { echo "no $list: build the fuzz tree first" >&2; exit 2; }

failed=()
speeds=()
# Leaks of the libraries below the program are not ours: the sanitizer suite's list.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../sanitize" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

while read -r name program regressions options seeds; do
  [ -n "$name" ] || continue
  extra=()
  [ "$options" = "-" ] || IFS=, read -ra extra <<<"$options"
  if [ "$wanted" != "  " ] && [[ "$wanted" != *" $name "* ]]; then
    continue
  fi
  work="$build/fuzz/$name"
  mkdir -p "$work/corpus" "$work/seeds" "$regressions"
  for seed in $seeds; do
    if [ -d "$seed" ]; then
      cp -f "$seed"/* "$work/seeds/" 2>/dev/null
    elif [ -f "$seed" ]; then
      cp -f "$seed" "$work/seeds/"
    fi
  done
  before=$(ls "$regressions" | wc -l)
  echo "== $name: ${seconds} s"
  started=$(date +%s.%N)
  nice -n 10 "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
      -artifact_prefix="$regressions/" -print_final_stats=1 "${extra[@]}" \
      "$work/corpus" "$work/seeds" "$regressions" >"$work/last.log" 2>&1
  status=$?
  ended=$(date +%s.%N)
  tail -n 12 "$work/last.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/last.log" | tail -n 1)
  speed=$(awk -v n="${runs:-0}" -v a="$started" -v b="$ended" 'BEGIN { printf "%d inputs in %.0f s: %.0f inputs/s", n, b - a, (b > a ? n / (b - a) : 0) }')
  echo "== $name: $speed"
  speeds+=("$(printf '%-16s %s' "$name" "$speed")")
  # The corpus cut down to the inputs that give all of its coverage: one that only grows
  # would have every later start run hundreds of inputs that add nothing.
  if [ $status -eq 0 ]; then
    rm -rf "$work/merged" && mkdir -p "$work/merged"
    if nice -n 10 "$program" -merge=1 -timeout=20 -rss_limit_mb=2560 -artifact_prefix="$work/" "${extra[@]}" \
          "$work/merged" "$work/corpus" >"$work/merge.log" 2>&1 && [ -n "$(ls -A "$work/merged")" ]; then
      rm -rf "$work/corpus" && mv "$work/merged" "$work/corpus"
    else
      rm -rf "$work/merged"
    fi
  fi
  after=$(ls "$regressions" | wc -l)
  if [ $status -ne 0 ] || [ "$after" -ne "$before" ]; then
    echo "== $name: FOUND a problem (exit $status); new inputs in $regressions, log $work/last.log"
    failed+=("$name")
  else
    echo "== $name: nothing found"
  fi
done <"$list"

echo "Speed of each target:"
printf '  %s\n' "${speeds[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "Fuzzing found nothing."
