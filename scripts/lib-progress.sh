# Sourced by scripts/run: shows how far a build is while it runs.
#   <build command> 2>&1 | show_build_progress <log>
# Every line goes to <log>. Of the build tool's "[step/steps] ..." lines, a
# terminal sees one line that updates in place; other output (a file, a pipe)
# gets a count at the first step, at every tenth of the steps and at the end.
show_build_progress() {
  local log=$1 line step total tenth shown=-1 width=80 tty=0
  if [ -t 1 ]; then
    tty=1
    width=$(tput cols 2>/dev/null || echo 80)
  fi
  : >"$log"
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]] || continue
    # Step 0 is the build tool's own check of the source folders.
    [ "${BASH_REMATCH[1]}" = 0 ] && continue
    step=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    if [ "$tty" = 1 ]; then
      printf '\r\033[K%s' "${line:0:$((width - 1))}"
    else
      tenth=$((step * 10 / total))
      if [ "$tenth" != "$shown" ]; then
        shown=$tenth
        echo "scripts/run: building, step $step of $total"
      fi
    fi
  done
  # The updating line ends where the build ends.
  if [ "$tty" = 1 ] && [ -n "${total:-}" ]; then printf '\n'; fi
  return 0
}
