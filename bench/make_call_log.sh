#!/bin/sh
# Writes a call log of ROWS rows (1000000) as CSV on standard output: a
# header, then extension, 10-digit dialed number, start, duration in seconds.
# The numbers are spread over the seven area codes and every prefix 200-999,
# so that assigned and unassigned prefixes both occur; the same ROWS always
# give the same file.
#   bench/make_call_log.sh [ROWS] > calls.csv
rows=${1:-1000000}
exec awk -v rows="$rows" 'BEGIN {
  srand(20261225)
  split("818 213 714 619 805 602 310", area, " ")
  print "extension,dialed,start,duration"
  t = 0
  for (i = 0; i < rows; i++) {
    t += int(rand() * 20)
    day = 1 + int(t / 86400) % 28
    s = t % 86400
    printf "%d,%s%03d%04d,2026-11-%02dT%02d:%02d:%02d,%d\n", 100 + int(rand() * 200),
      area[1 + int(rand() * 7)], 200 + int(rand() * 800), int(rand() * 10000),
      day, int(s / 3600), int(s / 60) % 60, s % 60, int(rand() * rand() * 1800)
  }
}'
