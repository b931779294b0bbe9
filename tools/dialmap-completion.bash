# Bash completion for dialmap and dialmap-data. The options come from the
# program's own --help, so that every option it has is offered: an option
# shown with a value (--data DIR) is offered as --data= and completes its
# value by that word: DIR a directory, FILE a file, WORD (--map) an area
# code or a city, TEXT (--find) a city, FMT one of the option's words. The
# area codes and the city names (a space written as _) are those that
# `dialmap --cities --format=tsv` lists from the data the program finds
# itself (or from the --data DIR of the line); a query word completes to
# either. dialmap-data completes its commands, its options and directories.
# Installed under both names, for bash-completion to load it by either.

# The options of `$1 --help`, one a line: the name, then the word of its
# value if it takes one ("--data DIR", "--plain", "-h").
_dialmap_help_options() {
  "$1" --help 2>/dev/null | sed -n -E \
    's/^  (-([A-Za-z]), )?(--[a-z][a-z-]*)([ =]([A-Z]+))?( .*)?$/-\2\n\3 \5/p' | sed -e '/^-$/d' -e 's/ $//'
}

# The words an option with a word of FMT takes.
_dialmap_values() {
  case $1 in
    --format) echo "text tsv csv json" ;;
    --dialplan) echo "list regex asterisk" ;;
  esac
}

# The records of `dialmap --cities --format=tsv` (number, city, area code,
# class) from the program being completed and the data of the line.
_dialmap_city_records() {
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
  "${COMP_WORDS[0]}" "${data[@]}" --cities --format=tsv 2>/dev/null | tail -n +2
}

# Adds to COMPREPLY, each after $3, the city names (with $1 "cities" or
# "both") and area codes (with "both") that begin with $2, its case ignored.
_dialmap_query_words() {
  local upper=${2^^} number name area class
  local -A areas=()
  while IFS=$'\t' read -r number name area class; do
    name=${name// /_}
    [[ $name == "$upper"* ]] && COMPREPLY+=("$3$name")
    [[ $1 == both && $area == "$2"* ]] && areas[$area]=1
  done < <(_dialmap_city_records)
  for area in "${!areas[@]}"; do COMPREPLY+=("$3$area"); done
}

# Adds to COMPREPLY the values of option $1 (shown with the word $2) that
# begin with $3, each after $4.
_dialmap_option_value() {
  local value
  case $2 in
    DIR | FILE)
      compopt -o filenames 2>/dev/null
      while IFS= read -r value; do
        COMPREPLY+=("$4$value")
      done < <(if [[ $2 == DIR ]]; then compgen -d -- "$3"; else compgen -f -- "$3"; fi)
      ;;
    WORD) _dialmap_query_words both "$3" "$4" ;;
    TEXT) _dialmap_query_words cities "$3" "$4" ;;
    *)
      for value in $(_dialmap_values "$1"); do
        [[ $value == "$3"* ]] && COMPREPLY+=("$4$value")
      done
      ;;
  esac
}

_dialmap() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev="" before="" i option word
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  # After -- every word is a query, even one that begins with --.
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      _dialmap_query_words both "$cur" ""
      return 0
    fi
  done
  # With = among the word breaks, --format=ts arrives as --format, =, ts;
  # without, as one word whose value part alone is completed.
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    prev=${cur%%=*}
    before=$prev=
    cur=${cur#*=}
  elif [[ $cur == -* ]]; then
    # An option; a word of - and a digit is a query, and completes to nothing.
    while read -r option word; do
      [[ $option == "$cur"* ]] && COMPREPLY+=("$option${word:+=}")
    done < <(_dialmap_help_options "${COMP_WORDS[0]}")
    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return 0
  fi

  if [[ $prev == -* ]]; then
    while read -r option word; do
      if [[ $option == "$prev" && -n $word ]]; then
        _dialmap_option_value "$option" "$word" "$cur" "$before"
        return 0
      fi
    done < <(_dialmap_help_options "${COMP_WORDS[0]}")
  fi
  # A query: a city or an area code.
  _dialmap_query_words both "$cur" ""
  return 0
}

# dialmap-data: the commands of its usage lines, then each command's
# directories; its options anywhere.
_dialmap_data() {
  local cur=${COMP_WORDS[COMP_CWORD]} i command="" help
  COMPREPLY=()
  help=$("${COMP_WORDS[0]}" --help 2>/dev/null)
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(grep -oE -- '(^|[][ (,])--?[A-Za-z][a-z-]*' <<<"$help" |
      sed 's/^[^-]//' | sort -u)" -- "$cur"))
    return 0
  fi
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} != -* ]]; then
      command=${COMP_WORDS[i]}
      break
    fi
  done
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$(sed -n -E 's/^(Usage:| +) dialmap-data (\[[^]]*\] )*([a-z]+).*/\3/p' \
      <<<"$help")" -- "$cur"))
    return 0
  fi
  COMPREPLY=($(compgen -d -- "$cur"))
  return 0
}

complete -F _dialmap dialmap
complete -o filenames -F _dialmap_data dialmap-data
