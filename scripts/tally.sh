#!/usr/bin/env bash
# Adds up the ctest logs of the presets test.sh ran: names each skipped test,
# then prints the one summary line "tests: N passed, N skipped, N failed".
# A log that holds no ctest summary (the build failed) adds nothing.
# Usage: scripts/tally.sh PRESET LOG [PRESET LOG...]
set -euo pipefail
passed=0
skipped=0
failed=0
while (($# >= 2)); do
  preset=$1
  log=$2
  shift 2
  # "100% tests passed, 0 tests failed out of 245": the skipped tests count
  # among the passed ones there.
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  # "	 36 - FileRoutines.PermissionDeniedIsFive (Skipped)"
  names=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
  skips=0
  if [ -n "$names" ]; then
    skips=$(wc -l <<<"$names")
    sed "s/^/skipped ($preset): /" <<<"$names"
  fi
  passed=$((passed + ${total:-0} - ${bad:-0} - skips))
  skipped=$((skipped + skips))
  failed=$((failed + ${bad:-0}))
done
echo "tests: $passed passed, $skipped skipped, $failed failed"
