# bash completion for lumivox-agent
_lumivox_agent() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --state)
      COMPREPLY=($(compgen -d -- "$cur"))
      return
      ;;
    --tls-ca | --password-file | --key-file | --config)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --broker | --site | --user | --jobs | --retry-min | --retry-max | --reconnect-max | --group | \
      --link | --check-every)
      return
      ;;
  esac
  COMPREPLY=($(compgen -W "--broker --site --state --tls-ca --user --password-file --key-file
    --jobs --retry-min --retry-max --reconnect-max --group --link --config --check-every --help
    --version" -- "$cur"))
}
complete -o filenames -F _lumivox_agent lumivox-agent
