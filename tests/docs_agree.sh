#!/usr/bin/env bash
# Every option the two programs take and every environment variable dialmap
# reads is told in the program's --help and its manual page; dialmap's are in
# the README too, and the shells' completions offer them (an option that takes
# a value as --opt=). The options come from the parsers' own tables and the
# variables from the code's getenv calls, so a new one cannot go untold.
# Usage: docs_agree.sh SOURCE_DIR DIALMAP DIALMAP_DATA
set -euo pipefail
src=$1
status=0

# told NAME WHERE TEXT: NAME stands in TEXT as a word of its own.
told() {
  if ! grep -qwF -- "$1" <<<"$3"; then
    echo "$1 is not told in $2"
    status=1
  fi
}

# The manual pages with groff's \- read as a hyphen.
page=$(sed 's/\\-/-/g' "$src/docs/dialmap.1")
data_page=$(sed 's/\\-/-/g' "$src/docs/dialmap-data.1")
readme=$(<"$src/README.md")
help=$("$2" --help)
data_help=$("$3" --help)

# The entries of an option table: {"help", 'h', &Options::help, nullptr} and
# {"data", '\0', nullptr, SetData} give --help, -h and --data.
table_options() {
  sed -n "s/^ *{\"\([a-z-]*\)\", '\([^']*\)', .*/--\1 -\2/p" "$1" | sed 's/ -\\0$//'
}
options=$(table_options "$src/src/shell/options.cpp")
variables=$(grep -rhoE --include='*.cpp' --exclude='*_test.cpp' '[gG]et[eE]nv\("[A-Z_]+"\)' \
  "$src/src" | sed -E 's/.*"([A-Z_]+)".*/\1/' | sort -u)
data_options=$(table_options "$src/tools/dialmap_data.cpp")
for list in options variables data_options; do
  if [ -z "${!list}" ]; then
    echo "no $list found in the code: the patterns above no longer match it"
    exit 1
  fi
done

for name in $options $variables; do
  told "$name" "dialmap --help" "$help"
  told "$name" docs/dialmap.1 "$page"
  told "$name" README.md "$readme"
done

# The completions take the options from --help's own option lines, the same
# way in bash, zsh and fish; bash's offers them here, each as it would be
# typed. An option of the table whose entry has no flag takes a value.
valued=$(sed -n "s/^ *{\"\([a-z-]*\)\", '[^']*', nullptr, .*/--\1=/p" "$src/src/shell/options.cpp")
offered=$(bash -c 'source "$1"; COMP_WORDS=("$2" -); COMP_CWORD=1; _dialmap 2>/dev/null
  printf "%s\n" "${COMPREPLY[@]}"' bash "$src/tools/dialmap-completion.bash" "$2")
for name in $options; do
  if grep -qxF -- "$name=" <<<"$valued"; then name=$name=; fi
  if ! grep -qxF -- "$name" <<<"$offered"; then
    echo "$name is not offered by the completions (they read the option lines of --help)"
    status=1
  fi
done
data_offered=$(bash -c 'source "$1"; COMP_WORDS=("$2" -); COMP_CWORD=1; _dialmap_data 2>/dev/null
  printf "%s\n" "${COMPREPLY[@]}"' bash "$src/tools/dialmap-completion.bash" "$3")
for name in $data_options; do
  if ! grep -qxF -- "$name" <<<"$data_offered"; then
    echo "$name is not offered by the dialmap-data completions"
    status=1
  fi
done

for name in $data_options; do
  told "$name" "dialmap-data --help" "$data_help"
  told "$name" docs/dialmap-data.1 "$data_page"
done
exit "$status"
