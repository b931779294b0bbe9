#!/usr/bin/env bash
# Sets up, builds and runs every test: the default build, then the sanitizer
# build, then a short run of every fuzz target. Ends with one summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

passed=0
failed=0
for preset in default sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" -DDIALMAP_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log" || status=$?
  # "100% tests passed, 0 tests failed out of 245"
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  total=${total:-0}
  bad=${bad:-0}
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  if ((status != 0)); then
    echo "tests: $passed passed, $failed failed"
    exit "$status"
  fi
done

# libFuzzer targets: every regression input, then a short run of each target.
scripts/fuzz.sh --smoke

echo "tests: $passed passed, $failed failed"
