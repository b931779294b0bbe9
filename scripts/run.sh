#!/usr/bin/env bash
# Sets up and builds dialmap, then runs it in build/demo/ on copies of the
# sample data, so that edits and settings never touch the repository.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/deps.sh" run >&2
# Without the test packages (scripts/test.sh installs them) only the
# program, the data tool and the sample data are built.
configure=()
if ! "$root/scripts/deps.sh" --check test; then
  configure=(-DDIALMAP_TESTS=OFF -DDIALMAP_BENCH=OFF)
fi
# The build tells its steps, one line each, and a failed step the compiler's
# errors, on standard error: standard output is the program's.
# DIALMAP_JOBS: how many compilers at once (default: one per processor).
cd "$root"
echo "run.sh: configuring build/" >&2
if ! log=$(cmake --preset default "${configure[@]}" 2>&1); then
  printf '%s\n' "$log" >&2
  echo "run.sh: the configuration failed" >&2
  exit 1
fi
echo "run.sh: building dialmap, dialmap-data and the sample data" >&2
if ! cmake --build --preset default -j "${DIALMAP_JOBS:-$(nproc)}" >&2; then
  echo "run.sh: the build failed; the compiler's errors are above" >&2
  exit 1
fi

demo="$root/build/demo"
mkdir -p "$demo"
for f in dialmap.dat dmcity.dat; do
  [ -e "$demo/$f" ] || cp "$root/build/sample/$f" "$demo/$f"
done
cd "$demo"
exec "$root/build/dialmap" "$@"
