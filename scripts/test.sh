#!/usr/bin/env bash
# Sets up, checks the sources' layout, builds and runs every test: the
# default build, then the sanitizer build, then a short run of every fuzz
# target. Ends with the skipped tests by name and one summary line:
# "tests: N passed, N skipped, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
# The sources as .clang-format lays them out, so that the layout cannot drift.
echo "== format =="
scripts/format.sh --check
jobs=$(nproc)
logs=()
tally=()
trap 'rm -f "${logs[@]}"' EXIT

for preset in default sanitize; do
  echo "== $preset =="
  log=$(mktemp)
  logs+=("$log")
  tally+=("$preset" "$log")
  # The tests are asked for by name: scripts/run.sh may have built without them.
  cmake --preset "$preset" -DDIALMAP_WERROR=ON -DDIALMAP_TESTS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log" || status=$?
  if ((status != 0)); then
    scripts/tally.sh "${tally[@]}"
    exit "$status"
  fi
done

# The Debian package, built with the system's shared libraries: its
# contents, the library dependencies found for it, and lintian's verdict.
echo "== Debian package =="
cmake --preset package -DDIALMAP_WERROR=ON >/dev/null
cmake --build --preset package -j "$jobs"
rm -f build-package/dialmap_*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/dialmap_*.deb)
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
echo "$contents"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for needed in usr/bin/dialmap usr/bin/dialmap-data usr/share/dialmap/dialmap.dat \
              usr/share/dialmap/dmcity.dat usr/share/dialmap/calls.csv usr/share/dialmap/rates.csv \
              usr/share/man/man1/dialmap.1.gz usr/share/man/man1/dialmap-data.1.gz \
              usr/share/doc/dialmap/copyright usr/share/doc/dialmap/changelog.gz; do
  grep -qx "./$needed" <<<"$contents" || { echo "$deb lacks $needed"; exit 1; }
done
case "$depends" in
  *libc6*libtinfo*) ;;
  *) echo "$deb does not depend on the shared libraries it uses"; exit 1 ;;
esac
lintian --fail-on error,warning "$deb" || { echo "lintian finds fault with $deb"; exit 1; }

# libFuzzer targets: every regression input, then a short run of each target.
scripts/fuzz.sh --smoke

scripts/tally.sh "${tally[@]}"
