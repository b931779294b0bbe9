# Bash completion for dialmap: its options, the values of --format and
# --dialplan, and the
# city names (a space written as _) that `dialmap --cities --format=tsv`
# lists from the data the program finds itself (or from --data DIR).

# The options dialmap takes; "=" ends those whose value follows it.
_dialmap_options="--help --version --data --plain --format= --find --cities --map --dialplan= --no-mouse
  --input --dialed --no-header --"

# The values of an option that takes one of a few words; none for any other.
_dialmap_values() {
  case $1 in
    --format) echo "text tsv csv json" ;;
    --dialplan) echo "list regex asterisk" ;;
  esac
}

# The city names, one a line, spaces as _, from the program being completed.
_dialmap_cities() {
  local -a data=()
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == --data ]]; then
      # --data=DIR arrives as three words when = breaks words.
      if [[ ${COMP_WORDS[i + 1]} == = ]]; then
        data=(--data "${COMP_WORDS[i + 2]}")
      else
        data=(--data "${COMP_WORDS[i + 1]}")
      fi
    elif [[ ${COMP_WORDS[i]} == --data=* ]]; then
      data=("${COMP_WORDS[i]}")
    fi
  done
  "${COMP_WORDS[0]}" "${data[@]}" --cities --format=tsv 2>/dev/null | tail -n +2 | cut -f2 | tr ' ' _
}

_dialmap() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev="" i
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # After -- every word is a query, even one that begins with --.
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      _dialmap_city_words "$cur"
      return 0
    fi
  done
  # With = among the word breaks, --format=ts arrives as --format, =, ts.
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --format=* || $cur == --dialplan=* ]]; then
    local option=${cur%%=*} value=${cur#*=} f
    COMPREPLY=()
    for f in $(_dialmap_values "$option"); do
      [[ $f == "$value"* ]] && COMPREPLY+=("$option=$f")
    done
    return 0
  fi

  COMPREPLY=()
  case $prev in
    --format | --dialplan)
      COMPREPLY=($(compgen -W "$(_dialmap_values "$prev")" -- "$cur"))
      return 0
      ;;
    --data)
      COMPREPLY=($(compgen -d -- "$cur"))
      return 0
      ;;
    --input)
      COMPREPLY=($(compgen -f -- "$cur"))
      return 0
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$_dialmap_options" -- "$cur"))
    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return 0
  fi
  # A query, or the word of --find or --map.
  _dialmap_city_words "$cur"
  return 0
}

# Puts the city names that begin with $1 (its case ignored) in COMPREPLY.
_dialmap_city_words() {
  local upper=${1^^} name
  while IFS= read -r name; do
    [[ $name == "$upper"* ]] && COMPREPLY+=("$name")
  done < <(_dialmap_cities)
}

complete -F _dialmap dialmap
