# Fish completion for dialmap-data, installed as dialmap-data.fish: the
# commands of its usage lines, its options, and the directories each
# command takes.

function __dialmap_data_complete
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    set -l help ($words[1] --help 2>/dev/null)
    if string match -q -- '-*' $cur
        printf '%s\n' $help | grep -oE -- '(^|[][ (,])--?[A-Za-z][a-z-]*' | sed 's/^[^-]//' | sort -u
        return
    end
    for word in $words[2..-1]
        if not string match -q -- '-*' $word
            __fish_complete_directories $cur | string replace -r '\t.*' ''
            return
        end
    end
    printf '%s\n' $help | sed -n -E 's/^(Usage:| +) dialmap-data (\[[^]]*\] )*([a-z]+).*/\3/p'
end

complete -c dialmap-data -f -a '(__dialmap_data_complete)'
