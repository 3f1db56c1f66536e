# bash completion for cuesift: its options, the values of --color, and file names for the files.
# Installed as share/bash-completion/completions/cuesift; a shell without bash-completion can
# source it as it is.

_cuesift() {
    local options='-h --help -v --version -e --regexp -i --ignore-case --invert-match -c --count
        -r --recursive --include --no-index --ocr -w --word-regexp --unicode --json --track --language
        -A --after-context -B --before-context -C --context -l --files-with-matches --list-tracks
        --full-path --color --exclude -q --quiet -m --max-count --all-formats --sub-encoding'
    local taking_value=' --include --exclude --sub-encoding -m --max-count --track --language -A --after-context -B --before-context
        -C --context --color '
    local cur=${COMP_WORDS[COMP_CWORD]} word value_of='' i
    # "--color=al" arrives as "--color" "=" "al": = separates words for readline.
    [[ $cur == = ]] && cur=''
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $value_of ]]; then
            [[ $word == = ]] || value_of=''
            continue
        fi
        case $word in
            # After --, or once the pattern is written, every word is a file: the shell's own
            # file name completion takes over (-o default below).
            --) return 0 ;;
            -*) [[ $taking_value == *[[:space:]]$word[[:space:]]* ]] && value_of=$word ;;
            *) return 0 ;;
        esac
    done
    if [[ -n $value_of ]]; then
        [[ $value_of == --color ]] && COMPREPLY=($(compgen -W 'auto always never' -- "$cur"))
        return 0
    fi
    [[ $cur == -* ]] && COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return 0
}
complete -o bashdefault -o default -F _cuesift cuesift
