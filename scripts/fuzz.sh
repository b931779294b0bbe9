#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs them.
#   scripts/fuzz.sh                     lists the targets, one a line
#   scripts/fuzz.sh TARGET SECONDS [-flag=value ...]
#                                       runs TARGET for SECONDS over its corpus;
#                                       crash inputs land in tests/fuzz/regressions/TARGET/
#   scripts/fuzz.sh --smoke             replays every regression input, then runs
#                                       each target briefly over its corpus
# DIALMAP_FUZZ_BUILD_DIR chooses the build directory (default build-fuzz/);
# DIALMAP_FUZZ_SMOKE_SECONDS the length of each smoke run (default 5).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# Absolute: a target may change its directory (the scratch data files), and the
# replayed inputs are opened after the first one ran.
fuzz_dir="$root/tests/fuzz"
build="${DIALMAP_FUZZ_BUILD_DIR:-$root/build-fuzz}"
smoke_seconds="${DIALMAP_FUZZ_SMOKE_SECONDS:-5}"
# Undefined behaviour is a finding like a crash, not a line in the log.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

targets() {
  for f in "$fuzz_dir"/*_fuzz.cpp; do
    basename "$f" _fuzz.cpp
  done
}

# The longest input worth trying: a query is short, a file pair is not.
max_len() {
  case "$1" in
    text_int) echo 32 ;;
    classify) echo 64 ;;
    key_decoder) echo 512 ;;
    tokenizer) echo 4096 ;;
    line_input) echo 8192 ;;
    reports | load_settings | map | dialplan) echo 12000 ;;
    batch | menu | records) echo 4096 ;;
    options) echo 256 ;;
    data_tool) echo 8192 ;;
    stream | csv) echo 20000 ;;
    *) echo 4096 ;;
  esac
}

# The environment a target runs in. The key decoder runs under an 8-bit
# locale (Latin-1, made with localedef once), where the C library's character
# classes differ from ASCII; without localedef it runs in the C locale.
target_env() {
  if [ "$1" = key_decoder ]; then
    local dir="$build/locale"
    [ -d "$dir/en_US.ISO-8859-1" ] ||
      { mkdir -p "$dir" && localedef -i en_US -f ISO-8859-1 "$dir/en_US.ISO-8859-1" >/dev/null 2>&1; } ||
      true
    [ -d "$dir/en_US.ISO-8859-1" ] && echo "LOCPATH=$dir LC_ALL=en_US.ISO-8859-1"
  fi
  return 0
}

build_targets() {
  cmake --preset fuzz -B "$build" >/dev/null
  cmake --build "$build" --target fuzz_targets -j "$(nproc)"
}

# run TARGET WORK_CORPUS ARTIFACT_PREFIX [libFuzzer flags...]
run() {
  local target=$1 work=$2 artifacts=$3
  shift 3
  local args=(-max_len="$(max_len "$target")" -timeout=30 -rss_limit_mb=2048
              -print_final_stats=1 -artifact_prefix="$artifacts")
  [ -f "$fuzz_dir/$target.dict" ] && args+=(-dict="$fuzz_dir/$target.dict")
  mkdir -p "$work" "$artifacts" "$fuzz_dir/corpus/$target"
  # shellcheck disable=SC2046 # target_env gives NAME=value words
  env $(target_env "$target") "$build/${target}_fuzz" "${args[@]}" "$@" "$work" \
    "$fuzz_dir/corpus/$target"
}

# Each kept crash input runs once and must pass now.
replay() {
  local target=$1 dir="$fuzz_dir/regressions/$1"
  local inputs=()
  if [ -d "$dir" ]; then
    mapfile -t inputs < <(find "$dir" -type f ! -name '.*' | sort)
  fi
  if ((${#inputs[@]})); then
    echo "== $target: replaying ${#inputs[@]} regression inputs"
    # shellcheck disable=SC2046
    if ! env $(target_env "$target") "$build/${target}_fuzz" -runs=1 "${inputs[@]}" \
        >"$build/replay-$target.log" 2>&1; then
      tail -n 40 "$build/replay-$target.log"
      return 1
    fi
  fi
}

if (($# == 0)); then
  targets
  exit 0
fi

if [ "$1" = "--smoke" ]; then
  build_targets
  failed=()
  for t in $(targets); do
    work="$build/smoke/$t"
    rm -rf "$work" "$build/smoke-$t.log"
    if ! replay "$t" ||
       ! run "$t" "$work" "$build/smoke-artifacts/$t/" -max_total_time="$smoke_seconds" \
             >"$build/smoke-$t.log" 2>&1; then
      failed+=("$t")
      tail -n 40 "$build/smoke-$t.log" 2>/dev/null || true
    else
      echo "== $t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/smoke-$t.log" | grep -o '[0-9]*$') runs, no finding"
    fi
  done
  if ((${#failed[@]})); then
    echo "fuzz smoke failed: ${failed[*]} (inputs under $build/smoke-artifacts/)" >&2
    exit 1
  fi
  exit 0
fi

if (($# < 2)); then
  echo "usage: $0 [TARGET SECONDS [libFuzzer flags...] | --smoke]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
if ! targets | grep -x "$target" >/dev/null; then
  echo "no fuzz target '$target'; the targets are:" >&2
  targets >&2
  exit 2
fi
build_targets
replay "$target"
run "$target" "$build/corpus/$target" "$fuzz_dir/regressions/$target/" \
    -max_total_time="$seconds" "$@"
