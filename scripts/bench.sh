#!/usr/bin/env bash
# Builds a release of dialmap with its benchmarks and prints one table of
# every figure: the micro-benchmarks, then the whole-process measurements
# (lookups, listings, the --map picture and the dial plans through a pipe,
# queries from a stream,
# the pty frames, idle CPU, start-up, memory). Nothing in the tests depends on it.
#   BUILD_DIR   where to build (build-release)
#   BUILD_TYPE  the CMake build type (Release); RelWithDebInfo is the
#               default preset's, for which the start-up targets are stated
#   REPS        timed runs of each batch command (300)
#   STATIC=1    measure the statically linked program (-DDIALMAP_STATIC=ON)
#   CALLS       rows of the generated call log (1000000); 0 leaves it out
#   any arguments go to dialmap_measure (e.g. --only batch, --idle 2)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build-release}
build_type=${BUILD_TYPE:-Release}
reps=${REPS:-300}
calls=${CALLS:-1000000}
static=OFF
[ "${STATIC:-0}" = 1 ] && static=ON
scripts/deps.sh test
for tool in strace /usr/bin/time mawk; do
  command -v "$tool" >/dev/null || { echo "bench.sh: $tool is needed (Debian: strace, time, mawk)" >&2; exit 2; }
done

# No -Werror here: GCC 12 at -O3 warns falsely (-Wrestrict) inside
# libstdc++ string concatenation; the test script keeps warnings fatal.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DDIALMAP_WERROR=OFF \
  -DDIALMAP_STATIC="$static" >/dev/null
ninja -C "$build" dialmap sample_data dialmap_bench dialmap_measure >/dev/null

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT

# Micro-benchmarks: the median of five repetitions, per call.
"$build/dialmap_bench" --benchmark_format=csv --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null |
  awk -F, '$1 ~ /_median"?$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/^BM_/, "", name)
    printf "micro: %s\t%.0f %s per call\t-\t-\n", name, $3, $5
  }' >>"$rows"

"$build/dialmap_measure" --reps "$reps" "$@" >>"$rows"

# The call-log figures: a generated log rated with --column beside the mawk
# join a user would write and beside cut (bench/call_log_bench.sh).
if [ "$calls" != 0 ]; then
  bench/call_log_bench.sh "$build/dialmap" "$build/sample" "$calls" >>"$rows"
fi

echo "dialmap built $build_type, linked $([ "$static" = ON ] && echo statically || echo dynamically);" \
  "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
awk -F'\t' '
  { what[NR] = $1; fig[NR] = $2; tgt[NR] = $3; ok[NR] = $4
    for (i = 1; i <= 4; i++) if (length($i) > w[i]) w[i] = length($i) }
  END {
    h[1] = "what"; h[2] = "figure"; h[3] = "target"; h[4] = "ok?"
    for (i = 1; i <= 4; i++) if (length(h[i]) > w[i]) w[i] = length(h[i])
    fmt = "| %-" w[1] "s | %-" w[2] "s | %-" w[3] "s | %-" w[4] "s |\n"
    printf fmt, h[1], h[2], h[3], h[4]
    line = "|"
    for (i = 1; i <= 4; i++) { s = ""; for (j = 0; j < w[i] + 2; j++) s = s "-"; line = line s "|" }
    print line
    for (r = 1; r <= NR; r++) printf fmt, what[r], fig[r], tgt[r], ok[r]
  }' "$rows"
