# Fish completion for dialmap, installed as dialmap.fish where fish looks for
# a command's completion. It completes what the bash completion does: the
# options of the program's own --help (one shown with a value, --data DIR,
# offered as --data= and its value completed by that word: DIR a directory,
# FILE a file, WORD an area code or a city, TEXT a city, FMT one of the
# option's words), and as a query word an area code or a city name (_ for a
# space) of the data the program finds (or of the --data DIR of the line).

# The options of `$argv[1] --help`, one a line: the name, then the word of
# its value if it takes one ("--data DIR", "--plain", "-h").
function __dialmap_help_options
    $argv[1] --help 2>/dev/null | sed -n -E \
        's/^  (-([A-Za-z]), )?(--[a-z][a-z-]*)([ =]([A-Z]+))?( .*)?$/-\2\n\3 \5/p' | sed -e '/^-$/d' -e 's/ $//'
end

# The words an option with a word of FMT takes.
function __dialmap_values
    switch $argv[1]
        case --format
            printf '%s\n' text tsv csv json
        case --dialplan
            printf '%s\n' list regex asterisk
    end
end

# The city names (with $argv[1] cities or both) and the area codes (with
# both) of the data of the line, each after $argv[2].
function __dialmap_query_words
    set -l words (commandline -opc)
    set -l data
    for i in (seq 2 (count $words))
        switch $words[$i]
            case --data
                set data --data $words[(math $i + 1)]
            case '--data=*'
                set data $words[$i]
        end
    end
    set -l records ($words[1] $data --cities --format=tsv 2>/dev/null | tail -n +2)
    for record in $records
        set -l fields (string split \t -- $record)
        printf '%s%s\n' $argv[2] (string replace -a ' ' _ -- $fields[2])
    end
    if test "$argv[1]" = both
        for record in $records
            printf '%s%s\n' $argv[2] (string split \t -- $record)[3]
        end | sort -u
    end
end

function __dialmap_complete
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    # After -- every word is a query, even one that begins with --.
    if contains -- -- $words[2..-1]
        __dialmap_query_words both ''
        return
    end
    set -l prev $words[-1]
    set -l before ''
    if string match -q -- '--*=*' $cur
        set prev (string replace -r -- '=.*' '' $cur)
        set before $prev=
        set cur (string replace -r -- '^[^=]*=' '' $cur)
    else if string match -q -- '-*' $cur
        # An option; a word of - and a digit is a query, and completes to nothing.
        for line in (__dialmap_help_options $words[1])
            set -l parts (string split ' ' -- $line)
            if set -q parts[2]
                echo $parts[1]=
            else
                echo $parts[1]
            end
        end
        return
    end
    for line in (__dialmap_help_options $words[1])
        set -l parts (string split ' ' -- $line)
        if set -q parts[2]; and test $parts[1] = $prev
            switch $parts[2]
                case DIR
                    __fish_complete_directories $cur | string replace -r '\t.*' '' | string replace -r '^' -- $before
                case FILE
                    __fish_complete_path $cur | string replace -r '^' -- $before
                case WORD
                    __dialmap_query_words both $before
                case TEXT
                    __dialmap_query_words cities $before
                case '*'
                    __dialmap_values $prev | string replace -r '^' -- $before
            end
            return
        end
    end
    __dialmap_query_words both ''
end

complete -c dialmap -f -a '(__dialmap_complete)'
