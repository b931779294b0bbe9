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
cmake --preset default -S "$root" "${configure[@]}" >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null

demo="$root/build/demo"
mkdir -p "$demo"
for f in dialmap.dat dmcity.dat; do
  [ -e "$demo/$f" ] || cp "$root/build/sample/$f" "$demo/$f"
done
cd "$demo"
exec "$root/build/dialmap" "$@"
