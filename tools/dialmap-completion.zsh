#compdef dialmap dialmap-data
# Zsh completion for dialmap and dialmap-data, installed as _dialmap where
# zsh looks for completion functions. It completes what the bash completion
# does: the options of the program's own --help (one shown with a value,
# --data DIR, offered as --data= and its value completed by that word: DIR
# a directory, FILE a file, WORD an area code or a city, TEXT a city, FMT
# one of the option's words), and as a query word an area code or a city
# name (_ for a space, any case) of the data the program finds (or of the
# --data DIR of the line). dialmap-data: its commands, options, directories.

# The options of `$1 --help`, one a line: the name, then the word of its
# value if it takes one ("--data DIR", "--plain", "-h").
_dialmap_help_options() {
  $1 --help 2>/dev/null | sed -n -E \
    's/^  (-([A-Za-z]), )?(--[a-z][a-z-]*)([ =]([A-Z]+))?( .*)?$/-\2\n\3 \5/p' | sed -e '/^-$/d' -e 's/ $//'
}

# The words an option with a word of FMT takes.
_dialmap_values() {
  case $1 in
    --format) print text tsv csv json ;;
    --dialplan) print list regex asterisk ;;
  esac
}

# Adds the city names (with $1 cities or both) and the area codes (with
# both) of the data of the line.
_dialmap_query_words() {
  local -a data names areas
  local i number name area class
  for ((i = 2; i < CURRENT; i++)); do
    case $words[i] in
      --data) data=(--data $words[i+1]) ;;
      --data=*) data=($words[i]) ;;
    esac
  done
  $words[1] $data --cities --format=tsv 2>/dev/null | tail -n +2 |
    while IFS=$'\t' read -r number name area class; do
      names+=(${name// /_})
      areas+=($area)
    done
  # A name completes whatever the case of the letters typed.
  compadd -M 'm:{a-z}={A-Z}' -a names
  [[ $1 == both ]] && compadd -- ${(u)areas}
}

_dialmap_main() {
  local i word
  # After -- every word is a query, even one that begins with --.
  for ((i = 2; i < CURRENT; i++)); do
    if [[ $words[i] == -- ]]; then
      _dialmap_query_words both
      return
    fi
  done
  local -a help=("${(@f)$(_dialmap_help_options $words[1])}")
  local prev=$words[CURRENT-1]
  if compset -P '--*='; then
    prev=${IPREFIX%=}
  elif [[ $PREFIX == -* ]]; then
    # An option; a word of - and a digit is a query, and completes to nothing.
    local -a flags valued
    for i in $help; do
      word=${i#* }
      [[ $word == $i ]] && flags+=($i) || valued+=(${i%% *}=)
    done
    compadd -- $flags
    compadd -S '' -- $valued
    return
  fi
  for i in $help; do
    [[ $i == *' '* && ${i%% *} == $prev ]] || continue
    case ${i#* } in
      DIR) _files -/ ;;
      FILE) _files ;;
      WORD) _dialmap_query_words both ;;
      TEXT) _dialmap_query_words cities ;;
      *) compadd -- ${=$(_dialmap_values $prev)} ;;
    esac
    return
  done
  _dialmap_query_words both
}

_dialmap_data() {
  local help i command
  help=$($words[1] --help 2>/dev/null)
  if [[ $PREFIX == -* ]]; then
    compadd -- ${(u)${(f)"$(grep -oE -- '(^|[][ (,])--?[A-Za-z][a-z-]*' <<<$help | sed 's/^[^-]//')"}}
    return
  fi
  for ((i = 2; i < CURRENT; i++)); do
    if [[ $words[i] != -* ]]; then
      command=$words[i]
      break
    fi
  done
  if [[ -z $command ]]; then
    compadd -- ${(f)"$(sed -n -E 's/^(Usage:| +) dialmap-data (\[[^]]*\] )*([a-z]+).*/\3/p' <<<$help)"}
    return
  fi
  _files -/
}

_dialmap() {
  case $service in
    dialmap-data) _dialmap_data ;;
    *) _dialmap_main ;;
  esac
}

_dialmap "$@"
