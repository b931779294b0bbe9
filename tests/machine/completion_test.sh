#!/usr/bin/env bash
# The completions of dialmap and dialmap-data, each in its own shell: bash
# (the function called as bash calls it), zsh (a Tab typed in an interactive
# zsh on a pseudo-terminal) and fish (complete -C). One table of command
# lines and their matches holds for all three: options, the values of
# --format and --dialplan, area codes and city names (_ for a space, any
# case) after --map and as queries, cities after --find, directories, the
# data of --data, dialmap-data's commands; and the options offered are
# every one --help names.
# Usage: completion_test.sh TOOLS_DIR DIALMAP DIALMAP_DATA SAMPLE_DATA_DIR
set -u
absolute() { (cd "$(dirname "$1")" && echo "$PWD/$(basename "$1")"); }
tools=$(absolute "$1") dialmap=$(absolute "$2") dialmap_data=$(absolute "$3") sample=$(absolute "$4")
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/empty" "$tmp/dirs/alpha" "$tmp/dirs/amber"
: >"$tmp/dirs/apple"
ln -s "$dialmap" "$tmp/bin/dialmap"
ln -s "$dialmap_data" "$tmp/bin/dialmap-data"
export PATH="$tmp/bin:$PATH" LC_ALL=C.UTF-8
unset DIALMAP_DATA
export XDG_DATA_HOME="$tmp/empty" XDG_DATA_DIRS="$tmp/empty"
# Whatever a shell keeps of its own goes into the temporary directory.
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
mkdir -p "$HOME"
failures=0

santa="SANTA_ANA SANTA_BARBARA SANTA_MARIA SANTA_MONICA SANTA_PAULA"
d=$tmp/dirs
# A command line (completed at its end) and its matches, sorted; a match
# that is a path is shown by its last name.
cases=(
  "dialmap --for|--format="
  "dialmap --pl|--plain"
  "dialmap --ci|--cities"
  "dialmap --ma|--map="
  "dialmap -V|-V"
  "dialmap --format=j|--format=json"
  "dialmap --format c|csv"
  "dialmap --format |csv json text tsv"
  "dialmap --dialplan=r|--dialplan=regex"
  "dialmap --dialplan a|asterisk"
  "dialmap --map 8|805 818"
  "dialmap --map=6|--map=602 --map=619"
  "dialmap --map SANTA_M|SANTA_MARIA SANTA_MONICA"
  "dialmap 7|714"
  "dialmap 818 SANTA_|$santa"
  "dialmap santa_|$santa"
  "dialmap --find SANTA_M|SANTA_MARIA SANTA_MONICA"
  "dialmap --find 81|"
  "dialmap -8|"
  # After -- every word is a query: no option is offered, the rest still is.
  "dialmap -- --h|"
  "dialmap -- SANTA_M|SANTA_MARIA SANTA_MONICA"
  "dialmap -- 31|310"
  "dialmap --data $d/a|alpha amber"
  "dialmap --data=$d/al|--data=alpha"
  "dialmap --input $d/ap|apple"
  "dialmap-data |build check dump init"
  "dialmap-data --f|--force"
  "dialmap-data --force d|dump"
  "dialmap-data check $d/a|alpha amber"
  "dialmap-data build $d/alpha $d/am|amber"
)
# In a directory without data the names come from the --data of the line.
empty_cases=(
  "dialmap SANTA_|"
  "dialmap --data $sample SANTA_|$santa"
  "dialmap --data=$sample SANTA_|$santa"
)

# Each match on a line of its own in, the matches of one line out.
normalize() {
  sed -E 's#^(--[a-z-]+=)?(.*/)?([^/]+)/?$#\1\3#' | sort -u | paste -sd ' ' -
}

# bash: the words as bash splits them when = breaks no word.
bash_complete() {
  bash -c '
    source "$1/dialmap-completion.bash"
    while IFS= read -r line; do
      read -r -a COMP_WORDS <<<"$line"
      [[ $line == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMPREPLY=()
      complete -p "${COMP_WORDS[0]}" >/dev/null 2>&1 || exit 3
      if [[ ${COMP_WORDS[0]} == dialmap-data ]]; then _dialmap_data; else _dialmap; fi
      echo "${COMPREPLY[*]}"
    done' bash "$tools" |
    while IFS= read -r line; do tr ' ' '\n' <<<"$line" | sed '/^$/d' | normalize; done
}
zsh_complete() {
  timeout 60 zsh "$here/zsh_complete.zsh" "$tools/dialmap-completion.zsh" |
    while IFS= read -r line; do tr ' ' '\n' <<<"$line" | sed '/^$/d' | normalize; done
}
fish_complete() {
  fish --no-config -c '
    source $argv[1]/dialmap-completion.fish
    source $argv[1]/dialmap-data-completion.fish
    while read -l line
      echo (complete -C"$line" | string replace -r "\t.*" "")
    end' "$tools" |
    while IFS= read -r line; do tr ' ' '\n' <<<"$line" | sed '/^$/d' | normalize; done
}

check_table() {
  local dir=$1
  shift
  local -a lines=() want=()
  local c shell i
  for c in "$@"; do
    lines+=("${c%%|*}")
    want+=("${c#*|}")
  done
  for shell in bash zsh fish; do
    local -a got=()
    mapfile -t got < <(cd "$dir" && printf '%s\n' "${lines[@]}" | "${shell}_complete")
    for i in "${!lines[@]}"; do
      if [[ ${got[i]-MISSING} != "${want[i]}" ]]; then
        printf 'FAIL %s: "%s"\n  want: %s\n  got:  %s\n' "$shell" "${lines[i]}" "${want[i]}" \
          "${got[i]-no answer}"
        failures=$((failures + 1))
      fi
    done
  done
}

check_table "$sample" "${cases[@]}"
check_table "$tmp/empty" "${empty_cases[@]}"

# bash alone splits --format=ts into --format, =, ts (= breaks words).
complete_split() {
  bash -c 'source "$1/dialmap-completion.bash"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
    _dialmap; printf "%s\n" "${COMPREPLY[@]}"' bash "$tools" "$@" | sed '/^$/d' | normalize
}
expect() {
  if [[ $3 != "$2" ]]; then
    printf 'FAIL %s\n  want: %s\n  got:  %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
cd "$sample" || exit 1
expect "bash: --format = t" "text tsv" "$(complete_split dialmap --format = t)"
expect "bash: --format =" "csv json text tsv" "$(complete_split dialmap --format = "")"
expect "bash: --dialplan =" "asterisk list regex" "$(complete_split dialmap --dialplan = "")"
expect "bash: --map = 6" "602 619" "$(complete_split dialmap --map = 6)"
cd "$tmp/empty" || exit 1
expect "bash: --data = DIR" "$santa" "$(complete_split dialmap --data = "$sample" SANTA_)"

# Every option --help names is offered, and only those, in every shell.
cd "$sample" || exit 1
helped=$( (dialmap --help | grep -oE -- '--[a-z][a-z-]*'
  dialmap --help | sed -n -E 's/^  (-[A-Za-z]),.*/\1/p') | sort -u | paste -sd ' ' -)
for shell in bash zsh fish; do
  offered=$(printf 'dialmap -\n' | "${shell}_complete" | tr ' ' '\n' | sed 's/=$//' | sort -u |
    paste -sd ' ' -)
  expect "$shell: options against --help" "$helped" "$offered"
done

[[ $failures == 0 ]] && echo "completion: all passed"
exit $((failures > 0))
