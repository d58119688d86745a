# bash completion for gridward-map: subcommands, options, scheme names, and map,
# CSV and SVG files where each is wanted.

# Folders, and files whose name ends in .ext in either letter case; every file when
# none does.
_gridward_map_files() {
    local ext=$1 name fitting=0
    local -a names=() files=() others=()
    compopt -o filenames 2>/dev/null
    # Read as lines, never split or globbed again: a name with [ ] * ? stands for itself.
    mapfile -t names < <(compgen -f -- "$cur")
    for name in "${names[@]}"; do
        if [[ -d $name ]]; then
            files+=("$name")
        elif [[ ${name,,} == *."$ext" ]]; then
            files+=("$name")
            ((fitting++))
        else
            others+=("$name")
        fi
    done
    ((fitting > 0)) || files+=("${others[@]}")
    COMPREPLY=("${files[@]}")
}

_gridward_map() {
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -n = || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    case $prev in
    --scheme)
        COMPREPLY=($(compgen -W "cga ega hga" -- "$cur"))
        return
        ;;
    -o | --output)
        _gridward_map_files svg
        return
        ;;
    --width)
        COMPREPLY=($(compgen -W "32 64 128" -- "$cur"))
        return
        ;;
    esac
    case $cur in
    --scheme=*)
        COMPREPLY=($(compgen -W "cga ega hga" -- "${cur#--scheme=}"))
        return
        ;;
    --output=*)
        cur=${cur#--output=}
        _gridward_map_files svg
        return
        ;;
    esac

    # The subcommand, and how many file names follow it so far; after -- every word
    # is a file name, also one that begins with -.
    local sub="" operands=0 ended=0 i
    for ((i = 1; i < cword; i++)); do
        if ((ended)); then
            [[ -z $sub ]] && sub=${words[i]} || ((operands++))
            continue
        fi
        case ${words[i]} in
        --) ended=1 ;;
        --scheme | -o | --output | --width) ((i++)) ;;
        -?*) ;;
        *) [[ -z $sub ]] && sub=${words[i]} || ((operands++)) ;;
        esac
    done

    if [[ -z $sub && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version --scheme" -- "$cur"))
        return
    fi
    if [[ -z $sub ]]; then
        COMPREPLY=($(compgen -W "list export text import render show check diff" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]] && ((!ended)); then
        local options="--scheme --help --"
        [[ $sub == render ]] && options+=" -o --output"
        [[ $sub == show ]] && options+=" --width"
        [[ $sub == check ]] && options+=" --quiet"
        [[ $sub == diff ]] && options+=" --plan --width"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ $sub == import && $operands -eq 0 ]]; then
        _gridward_map_files csv
    else
        _gridward_map_files dat
    fi
}
complete -F _gridward_map gridward-map
