#!/usr/bin/env bash
# The call-log figures: a generated log of ROWS rows (bench/make_call_log.sh)
# rated with --column and --format=csv, beside the mawk join a user would
# write instead (bench/mawk_join.sh) and beside cut -d, -f2 over the same
# file; and the resident memory of the run. Each time is the median of RUNS
# runs, output to a file. Prints one tab-separated row per figure (what,
# figure, target, ok), as scripts/bench.sh puts them in its table.
#   bench/call_log_bench.sh DIALMAP DATA_DIR [ROWS] [RUNS (9)]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dialmap=$1
data=$2
rows=${3:-1000000}
runs=${4:-9}
export DIALMAP_DATA=$data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/make_call_log.sh" "$rows" >"$work/calls.csv"

# Each run of the three in turn, so that a busy moment of the machine falls
# on all three; the figure of each is its median wall time in seconds.
declare -a cut_t mawk_t dialmap_t
elapsed() {  # elapsed NAME COMMAND...: one run, its output into a file
  local name=$1 start end
  shift
  # The last run's output let go before the clock starts: truncating it
  # in the redirection would free its pages inside the timed window.
  rm -f "$work/out"
  start=$(date +%s%N)
  "$@" >"$work/out" || true  # a log with unassigned numbers rates with status 1
  end=$(date +%s%N)
  eval "$name+=($((end - start)))"
}
for ((i = 0; i < runs; i++)); do
  elapsed cut_t cut -d, -f2 "$work/calls.csv"
  elapsed mawk_t "$here/mawk_join.sh" "$dialmap" "$work/calls.csv"
  elapsed dialmap_t "$dialmap" --quiet --input "$work/calls.csv" --column dialed --format=csv
done
median() {
  printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e9 }'
}
cut_s=$(median "${cut_t[@]}")
mawk_s=$(median "${mawk_t[@]}")
dialmap_s=$(median "${dialmap_t[@]}")

# The resident memory of the whole log and of its first 1000 rows.
head -1001 "$work/calls.csv" >"$work/small.csv"
rss() {
  { /usr/bin/time -f %M "$dialmap" --quiet --input "$1" --column dialed --format=csv 2>&1 >/dev/null || true; } |
    tail -1
}
rss_kb=$(rss "$work/calls.csv")
small_kb=$(rss "$work/small.csv")

awk -v rows="$rows" -v runs="$runs" -v c="$cut_s" -v m="$mawk_s" -v d="$dialmap_s" -v rss="$rss_kb" \
  -v small="$small_kb" 'BEGIN {
  printf "calls: cut -d, -f2 of a %d-row log (median of %d)\t%.3f s\t-\t-\n", rows, runs, c
  printf "calls: the mawk join (bench/mawk_join.sh)\t%.3f s, %.2f M rows/s\t-\t-\n", m, rows / m / 1e6
  printf "calls: dialmap --column dialed --format=csv\t%.3f s, %.2f M rows/s = %.1fx faster than mawk, %.1fx cut\t>= 3x mawk, <= 4x cut\t%s\n",
    d, rows / d / 1e6, m / d, d / c, (m / d >= 3 && d / c <= 4) ? "yes" : "no"
  printf "calls: resident memory, %d rows (1000 rows)\t%.1f MB (%.1f MB)\t< 8 MB, flat\t%s\n",
    rows, rss / 1024, small / 1024, rss < 8192 ? "yes" : "no"
}'
