#!/usr/bin/env zsh
# Completes each line of standard input in an interactive zsh on a
# pseudo-terminal, as a Tab typed at its end does, with the completion file
# $1 installed as _dialmap; prints each line's matches on one line, sorted
# and separated by spaces (each as it would be inserted, with what precedes
# it in the word).
# Usage: zsh_complete.zsh COMPLETION_FILE <LINES
zmodload zsh/zpty || exit 2
tmp=$(mktemp -d)
trap 'zpty -d z 2>/dev/null; rm -rf $tmp' EXIT
cp $1 $tmp/_dialmap

zpty z zsh -f -i
zpty -w z "PS1='' PROMPT='' RPROMPT=''; unsetopt autolist automenu listambiguous beep zle_bracketed_paste 2>/dev/null"
zpty -w z "fpath=($tmp \$fpath); autoload -Uz compinit; compinit -u -D"
# Every match that reaches compadd is written to $tmp/matches as well.
zpty -w z 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a __hits; builtin compadd -A __hits "$@"
  (($#__hits)) && print -rl -- ${IPREFIX}${^__hits} >>'$tmp'/matches
  builtin compadd "$@"
}'
# zle drops what was typed before it first starts: wait until the set-up ran.
zpty -w z "print MARK0''DONE"
out=""
while zpty -r z chunk; do
  out+=$chunk
  [[ $out == *MARK0DONE* ]] && break
done
# Tab completes, then says so in $tmp/done: nothing more is typed before.
zpty -w z '_test_complete() { zle complete-word; print done >'$tmp'/done }; zle -N _test_complete; bindkey "^I" _test_complete'
n=0
local -a m
while IFS= read -r line; do
  n=$((n + 1))
  : >$tmp/matches
  rm -f $tmp/done
  zpty -w -n z "$line"$'\t'
  while [[ ! -e $tmp/done ]]; do sleep 0.01; done
  zpty -w -n z $'\C-e\C-u'
  zpty -w z "print MARK$n''DONE"
  out=""
  while zpty -r z chunk; do
    out+=$chunk
    [[ $out == *MARK${n}DONE* ]] && break
  done
  m=(${(f)"$(<$tmp/matches)"})
  m=(${(ou)m})
  print -r -- ${(j: :)m}
done
