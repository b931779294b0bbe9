#!/usr/bin/env bash
# Installs the Debian packages of a group, only those missing.
#   scripts/deps.sh run           what building and running dialmap need
#   scripts/deps.sh test          that and what the tests (python3 reads the
#                                 machine formats back), fuzzing, benchmarks
#                                 and the Debian package need
#   scripts/deps.sh --check GROUP exits 1 when a package of GROUP is missing
set -euo pipefail

run_packages=(cmake ninja-build g++ libncurses-dev)
test_packages=(clang pkg-config libgtest-dev libgmock-dev libvterm-dev libbenchmark-dev
               dpkg-dev file groff-base python3 lintian zsh fish mawk clang-format)

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--check] run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((check)); then
  exit $((${#missing[@]} ? 1 : 0))
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
