# Sourced by scripts/test: X displays for the tests, each an Xvfb with its own
# openbox, so that window tests run side by side without sharing a pointer or
# the focus. Numbers are taken from YUL_TEST_DISPLAY_FROM (default 100, above
# the ones xvfb-run -a takes) upwards, skipping those in use.
DISPLAY_PIDS=()
DISPLAY_NUMBERS=()

# start_display: starts one display and appends its number to DISPLAY_NUMBERS;
# fails when none could be started.
start_display() {
  local n=${NEXT_DISPLAY:-${YUL_TEST_DISPLAY_FROM:-100}} tries=0 ready xvfb wm
  ready=$(mktemp)
  while [ $tries -lt 50 ]; do
    tries=$((tries + 1))
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then n=$((n + 1)); continue; fi
    : >"$ready"
    # -displayfd: the server writes its number there once it takes clients.
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp -displayfd 3 3>"$ready" >/dev/null 2>&1 &
    xvfb=$!
    local waited=0
    while [ ! -s "$ready" ] && kill -0 $xvfb 2>/dev/null && [ $waited -lt 300 ]; do
      sleep 0.1; waited=$((waited + 1))
    done
    if [ -s "$ready" ]; then
      DISPLAY=":$n" openbox >/dev/null 2>&1 &
      wm=$!
      DISPLAY_PIDS+=("$wm" "$xvfb")
      DISPLAY_NUMBERS+=("$n")
      NEXT_DISPLAY=$((n + 1))
      rm -f "$ready"
      return 0
    fi
    # Taken meanwhile (or by a server this root cannot see): the next one.
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
    n=$((n + 1))
  done
  rm -f "$ready"
  echo "scripts/test: cannot start an X display" >&2
  return 1
}

# start_displays <count>: that many displays (DISPLAY_NUMBERS), and a short
# wait for their window managers to take over.
start_displays() {
  local i
  for ((i = 0; i < $1; i++)); do start_display || return 1; done
  local n waited
  for n in "${DISPLAY_NUMBERS[@]}"; do
    waited=0
    # openbox sets the root window's _NET_SUPPORTING_WM_CHECK when it runs.
    while ! DISPLAY=":$n" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
          [ $waited -lt 100 ]; do
      sleep 0.1; waited=$((waited + 1))
    done
  done
}

# write_display_spec <file> <display numbers...>: a ctest resource spec with
# one "displays" resource, one slot, per display.
write_display_spec() {
  local file=$1 sep="" entries="" n; shift
  for n in "$@"; do entries+="$sep{\"id\": \"$n\", \"slots\": 1}"; sep=", "; done
  printf '{"version": {"major": 1, "minor": 0},\n "local": [{"displays": [%s]}]}\n' "$entries" >"$file"
}

stop_displays() {
  local pid
  for pid in "${DISPLAY_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${DISPLAY_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  DISPLAY_PIDS=()
  DISPLAY_NUMBERS=()
}
