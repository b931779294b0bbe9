#!/usr/bin/env bash
# scripts/tally.sh over two ctest logs: the skipped tests named with their
# preset, not counted as passed, and one summary line at the end; a log of a
# build that stopped before ctest adds nothing.
# Usage: tally_test.sh SOURCE_DIR
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/default" <<'LOG'
419/421 Test #403: TerminalTest.TerminalThatCannotTakeOutputYetIsWaitedFor ....   Passed    1.05 sec

99% tests passed, 1 tests failed out of 421

Total Test time (real) =  12.78 sec

The following tests did not run:
	 36 - FileRoutines.PermissionDeniedIsFive (Skipped)
	341 - Rows/HardeningTest.UnreadableOrReadOnlyFilesAreToldNotIgnored/2 (Skipped)

The following tests FAILED:
	 12 - CityFile.Something (Failed)
LOG
cat >"$tmp/sanitize" <<'LOG'
100% tests passed, 0 tests failed out of 30

The following tests did not run:
	  7 - FileRoutines.PermissionDeniedIsFive (Skipped)
LOG
: >"$tmp/empty"
expected="skipped (default): FileRoutines.PermissionDeniedIsFive
skipped (default): Rows/HardeningTest.UnreadableOrReadOnlyFilesAreToldNotIgnored/2
skipped (sanitize): FileRoutines.PermissionDeniedIsFive
tests: 447 passed, 3 skipped, 1 failed"
got=$("$src/scripts/tally.sh" default "$tmp/default" sanitize "$tmp/sanitize" fuzz "$tmp/empty")
if [ "$got" != "$expected" ]; then
  printf 'FAIL: expected\n%s\ngot\n%s\n' "$expected" "$got"
  exit 1
fi
echo "tally: all passed"
