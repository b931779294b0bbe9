#!/usr/bin/env bash
# Sets up, builds and runs every test: the default build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
jobs=$(nproc)

for preset in default sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" -DDIALMAP_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# libFuzzer targets: every regression input, then a short run of each target.
scripts/fuzz.sh --smoke
