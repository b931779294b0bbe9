#!/usr/bin/env bash
# scripts/run.sh on a copy of the source tree with a broken source file: the
# build's steps and the compiler's error come out on standard error, nothing
# on standard output, and the script fails without running the program.
# Usage: run_script_test.sh SOURCE_DIR
set -uo pipefail
src=$1
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || exit 77  # not a checkout: skipped
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The tree as it stands, edits included, without any build directory.
(cd "$src" && git ls-files -z -co --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$tmp"
printf '\nint brokenOnPurpose = ;\n' >>"$tmp/src/text/strip.cpp"

status=0
DIALMAP_JOBS=2 "$tmp/scripts/run.sh" 818 </dev/null >"$tmp/out" 2>"$tmp/err" || status=$?
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
((status != 0)) || fail "run.sh ended with 0 after a failed build"
[ ! -s "$tmp/out" ] || fail "run.sh wrote on standard output: $(head -c 300 "$tmp/out")"
grep -q '^run.sh: building' "$tmp/err" || fail "no line before the build"
grep -qE '^\[[0-9]+/[0-9]+\] ' "$tmp/err" || fail "no build step shown"
grep -q 'strip.cpp:[0-9]*:[0-9]*: error:' "$tmp/err" || fail "the compiler's error not shown"
grep -q "^run.sh: the build failed" "$tmp/err" || fail "the failure not told"
if ((failures)); then
  echo "--- standard error of run.sh:"
  tail -n 40 "$tmp/err"
  exit 1
fi
echo "run.sh: all passed"
