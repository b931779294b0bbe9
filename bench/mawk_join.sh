#!/bin/sh
# The join a user would write without --column: the prefix table of the
# seven area codes from dialmap's own TSV, then one array look-up per row of
# the call log (the number in its second column, 10 digits), each row
# written again with the same answer fields as dialmap --column writes.
#   bench/mawk_join.sh DIALMAP CALLS.csv > rated.csv
dialmap=$1
calls=$2
table=$(mktemp)
trap 'rm -f "$table"' EXIT
for area in 818 213 714 619 805 602 310; do
  "$dialmap" --format=tsv "$area"
done >"$table"
mawk -F, -v OFS=, '
  NR == FNR {
    split($0, f, "\t")
    if (f[2] == "area") answer[f[3] f[4]] = f[6] "," f[7] "," f[8] "," f[3] "," f[4] ","
    next
  }
  FNR == 1 { print $0, "city,class,assigned,area_code,prefix,error"; next }
  {
    key = substr($2, 1, 6)
    if (key in answer) print $0, answer[key]
    else print $0, ",,false,,,not a telephone number"
  }' "$table" "$calls"
