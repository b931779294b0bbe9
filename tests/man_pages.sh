#!/usr/bin/env bash
# Each manual page given formats without a single groff warning and has the
# sections a user looks for.
set -euo pipefail
status=0
for page in "$@"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: groff warns:"
    echo "$warnings"
    status=1
  fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES \
                 "SEE ALSO"; do
    if ! grep -qx "\.SH \"\?$section\"\?" "$page"; then
      echo "$page: no $section section"
      status=1
    fi
  done
done
exit "$status"
