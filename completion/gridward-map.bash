# bash completion for gridward-map: subcommands, options, their values, and map, CSV,
# SVG, Tiled and XML files where each is wanted.

# Folders, and files whose name ends in one of the .exts (a list: "csv tmx tmj") in either
# letter case; every file when none does.
_gridward_map_files() {
    local exts=" $1 " name lower fitting=0
    local -a names=() files=() others=()
    compopt -o filenames 2>/dev/null
    # Read as lines, never split or globbed again: a name with [ ] * ? stands for itself.
    mapfile -t names < <(compgen -f -- "$cur")
    for name in "${names[@]}"; do
        if [[ -d $name ]]; then
            files+=("$name")
        elif lower=${name,,} && [[ $lower == *.* && $exts == *" ${lower##*.} "* ]]; then
            files+=("$name")
            ((fitting++))
        else
            others+=("$name")
        fi
    done
    ((fitting > 0)) || files+=("${others[@]}")
    COMPREPLY=("${files[@]}")
}

# The kinds that --object and find take by name.
_gridward_map_kinds="building hangar gate wall runway river lake mountain wedge field balloon unknown"

# The files -o writes: by the subcommand and, for export, its --format.
_gridward_map_output_exts() {
    local i format=csv sub=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        --format) format=${words[i + 1]} ;;
        --format=*) format=${words[i]#--format=} ;;
        -*) ;;
        *) [[ -z $sub && ${words[i - 1]} != -o && ${words[i - 1]} != --* ]] && sub=${words[i]} ;;
        esac
    done
    case $sub in
    export) echo "$format" ;;
    merge) echo dat ;;
    tiled-types) echo xml ;;
    *) echo svg ;;
    esac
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
        _gridward_map_files "$(_gridward_map_output_exts)"
        return
        ;;
    --format)
        COMPREPLY=($(compgen -W "csv tmx tmj" -- "$cur"))
        return
        ;;
    --mirror)
        COMPREPLY=($(compgen -W "x y" -- "$cur"))
        return
        ;;
    --rotate)
        COMPREPLY=($(compgen -W "90 180 270" -- "$cur"))
        return
        ;;
    --object)
        COMPREPLY=($(compgen -W "$_gridward_map_kinds" -- "$cur"))
        return
        ;;
    --move | --replace | --area)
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
        _gridward_map_files "$(_gridward_map_output_exts)"
        return
        ;;
    --format=*)
        COMPREPLY=($(compgen -W "csv tmx tmj" -- "${cur#--format=}"))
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
        --scheme | -o | --output | --width | --format | --object | --area | --move | \
            --replace | --mirror | --rotate) ((i++)) ;;
        -?*) ;;
        *) [[ -z $sub ]] && sub=${words[i]} || ((operands++)) ;;
        esac
    done

    if [[ -z $sub && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version --scheme" -- "$cur"))
        return
    fi
    if [[ -z $sub ]]; then
        COMPREPLY=($(compgen -W "list export text import render show check diff merge edit find stats tiled-types" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]] && ((!ended)); then
        local options="--scheme --help --"
        [[ $sub == render || $sub == export || $sub == merge || $sub == tiled-types ]] &&
            options+=" -o --output"
        [[ $sub == export ]] && options+=" --format"
        [[ $sub == edit ]] && options+=" --dry-run --object --area --move --replace --delete --mirror --rotate"
        [[ $sub == find ]] && options+=" --area"
        [[ $sub == stats ]] && options+=" --csv"
        [[ $sub == show ]] && options+=" --width"
        [[ $sub == check ]] && options+=" --quiet"
        [[ $sub == diff ]] && options+=" --plan --width"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ $sub == import && $operands -eq 0 ]]; then
        _gridward_map_files "csv tmx tmj"
    elif [[ $sub == find && $operands -eq 0 ]]; then
        COMPREPLY=($(compgen -W "$_gridward_map_kinds" -- "$cur"))
    elif [[ $sub == tiled-types ]]; then
        COMPREPLY=()
    else
        _gridward_map_files dat
    fi
}
complete -F _gridward_map gridward-map
