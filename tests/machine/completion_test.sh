#!/usr/bin/env bash
# The bash completion sourced into bash: options (--for), --format and
# --dialplan values in both word splittings, city names with _ for a space (SANTA_, any case),
# the data of --data, and the option list against --help.
# Usage: completion_test.sh COMPLETION_SCRIPT DIALMAP SAMPLE_DATA_DIR
set -u
script=$1 dialmap=$2 sample=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin" "$tmp/empty"
ln -s "$dialmap" "$tmp/bin/dialmap"
export PATH="$tmp/bin:$PATH"
unset DIALMAP_DATA
export XDG_DATA_HOME="$tmp/empty" XDG_DATA_DIRS="$tmp/empty"

# shellcheck source=/dev/null
source "$script"
failures=0

# Completes the words given (the last one is the word under the cursor).
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _dialmap
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local what=$1 want=$2 got=$3
  if [[ $got != "$want" ]]; then
    printf 'FAIL %s\n  want: %s\n  got:  %s\n' "$what" "${want//$'\n'/ }" "${got//$'\n'/ }"
    failures=$((failures + 1))
  fi
}

cd "$sample" || exit 1
expect "--for" "--format=" "$(complete_words dialmap --for)"
expect "--format=j" "--format=json" "$(complete_words dialmap --format=j)"
expect "--format = t" $'text\ntsv' "$(complete_words dialmap --format = t)"
expect "--format =" $'csv\njson\ntext\ntsv' "$(complete_words dialmap --format =)"
expect "--format c" "csv" "$(complete_words dialmap --format c)"
expect "--dialplan=r" "--dialplan=regex" "$(complete_words dialmap --dialplan=r)"
expect "--dialplan =" $'asterisk\nlist\nregex' "$(complete_words dialmap --dialplan =)"
expect "--dialplan a" "asterisk" "$(complete_words dialmap --dialplan a)"

# The SANTA cities of the sample data.
santa=$(printf '%s\n' SANTA_ANA SANTA_BARBARA SANTA_MARIA SANTA_MONICA SANTA_PAULA)
expect "SANTA_" "$santa" "$(complete_words dialmap 818 SANTA_)"
expect "santa_ in small letters" "$santa" "$(complete_words dialmap santa_)"
expect "--find SANTA_M" "SANTA_MARIA"$'\n'"SANTA_MONICA" "$(complete_words dialmap --find SANTA_M)"

# After -- every word is a query: no option is offered, cities still are.
expect "-- --h" "" "$(complete_words dialmap -- --h)"
expect "-- --format c" "$(complete_words dialmap c)" "$(complete_words dialmap -- --format c)"
expect "-- SANTA_M" "SANTA_MARIA"$'\n'"SANTA_MONICA" "$(complete_words dialmap -- SANTA_M)"

# The cities come from the data the program finds: none here, --data's there.
cd "$tmp/empty" || exit 1
expect "no data, no names" "" "$(complete_words dialmap SANTA_)"
expect "--data DIR" "$santa" "$(complete_words dialmap --data "$sample" SANTA_)"
expect "--data = DIR" "$santa" "$(complete_words dialmap --data = "$sample" SANTA_)"

# Every option offered is one --help names, and the other way round.
offered=$(printf '%s\n' $_dialmap_options | sed 's/=$//' | grep -v '^--$' | sort)
helped=$(dialmap --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
expect "options against --help" "$helped" "$offered"

[[ $failures == 0 ]] && echo "completion: all passed"
exit $((failures > 0))
