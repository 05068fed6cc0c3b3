# bash completion for lumivox-cli
#
# The commands and their options are read from the program's own help ("lumivox-cli --help" and
# "lumivox-cli COMMAND --help"), so a new command or option completes without touching this file.
# Only the fixed choices of a few option values are listed here (_lumivox_cli_values).

# Help texts of this shell session, by command ("-" for the top level). Each is asked for once;
# _lumivox_cli_load runs in the completing shell itself, as a subshell would lose what it stored.
declare -gA _lumivox_cli_help_cache=()

_lumivox_cli_load() {
  local key=$1
  [[ -n ${_lumivox_cli_help_cache[$key]+set} ]] && return
  if [[ $key == - ]]; then
    _lumivox_cli_help_cache[$key]=$(command lumivox-cli --help 2>/dev/null)
  else
    _lumivox_cli_help_cache[$key]=$(command lumivox-cli "$key" --help 2>/dev/null)
  fi
}

_lumivox_cli_help() {
  printf '%s\n' "${_lumivox_cli_help_cache[${1:--}]}"
}

# Command names: the words indented by exactly two spaces under a "commands:" or "Subcommands:"
# heading, up to the next blank line.
_lumivox_cli_commands() {
  _lumivox_cli_help | awk '
    tolower($0) ~ /^[a-z ]*commands:$/ { inside = 1; next }
    inside && /^[[:space:]]*$/ { inside = 0 }
    inside && /^  [a-z][a-z0-9-]*( |$)/ { print $1 }'
}

# Options of one command: every --word of its help. A command whose usage mentions LINK also
# takes the link options that the top-level help lists on its "LINK is ..." line.
_lumivox_cli_options() {
  local text
  text=$(_lumivox_cli_help "$1")
  {
    printf '%s\n' "$text"
    if grep -qw LINK <<<"$text"; then _lumivox_cli_help | grep '^LINK'; fi
  } | grep -oE -- '--[a-zA-Z][a-zA-Z0-9-]*' | sort -u
  echo --help
}

# Whether an option takes a value: its help writes a placeholder in capitals right after it
# ("--width PX", "--tcp HOST[:PORT]", "--width INT", "--colour TEXT:{R,RG,RGB}").
_lumivox_cli_takes_value() {
  local cmd=$1 opt=$2
  {
    _lumivox_cli_help "$cmd"
    _lumivox_cli_help | grep '^LINK'
  } | grep -qE -- "(^|[^a-zA-Z0-9-])${opt}[ =][A-Z0-9][A-Z0-9_:|.;[-]*([] {]|\$)"
}

# Option values with a fixed set of choices; other values fall back to file names.
_lumivox_cli_values() {
  case $1 in
    --colour) if [[ $2 == alert ]]; then echo "red green yellow"; else echo "R RG RGB"; fi ;;
    --baud) echo "57600 9600" ;;
    --serial | --ports) compgen -G '/dev/tty[A-Z]*' 2>/dev/null; compgen -G '/dev/pts/[0-9]*' 2>/dev/null ;;
    *) return 1 ;;
  esac
}

_lumivox_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  _lumivox_cli_load -

  # The command is the first word after the program name that is not an option.
  local cmd= i
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} != -* ]]; then
      cmd=${COMP_WORDS[i]}
      break
    fi
  done

  if [[ -z $cmd ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "--help" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$(_lumivox_cli_commands) help" -- "$cur"))
    fi
    return
  fi
  if [[ $cmd == help && $COMP_CWORD -eq 2 ]]; then
    COMPREPLY=($(compgen -W "$(_lumivox_cli_commands)" -- "$cur"))
    return
  fi
  _lumivox_cli_load "$cmd"

  if [[ $prev == --* ]] && _lumivox_cli_takes_value "$cmd" "$prev"; then
    local values
    if values=$(_lumivox_cli_values "$prev" "$cmd"); then
      COMPREPLY=($(compgen -W "$values" -- "$cur"))
    fi
    # Otherwise nothing here, and bash falls back to file names (complete -o default).
    return
  fi

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_lumivox_cli_options "$cmd")" -- "$cur"))
    return
  fi

  # Positional arguments are file names (program files, pictures, SD-card output): an empty reply
  # lets bash complete them itself (complete -o default), quoting included.
}

complete -o default -F _lumivox_cli lumivox-cli
