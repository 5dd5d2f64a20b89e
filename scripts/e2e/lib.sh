# Helpers of the end-to-end scenarios, sourced by each scripts/e2e/NN_name.sh.
# A scenario runs under its own X server (scripts/e2e.sh starts one per file)
# and drives the real program with real X input through xdotool. Where to click
# comes from the program: with VANTREL_E2E_PROBE set it writes the places of its
# named widgets to a probe file ("rect NAME x0 y0 x1 y1", "value NAME v").
#
#   e2e_step TEXT                 names the step (a failure reports it)
#   e2e_start [ARGS...]           starts the program (empty home and settings), waits for its window
#   e2e_wait_probe NAME [SECS]    waits until the probe file names NAME
#   e2e_wait_gone NAME [SECS]     waits until it no longer does (the widget went away)
#   e2e_wait_value NAME V [SECS]  waits until value NAME equals V
#   e2e_wait_title REGEX [SECS]   waits until the main window's title matches
#   e2e_click NAME | e2e_click_at X Y, e2e_double_click NAME, e2e_drag NAME|X,Y X,Y
#   e2e_screen_point X Y          the window point "X Y" of page point (X, Y) on the canvas
#   e2e_key CHORD..., e2e_type TEXT
#   e2e_focus_window REGEX [SECS] focuses another window of the program (a file dialog) by its title
#   e2e_close_window              asks the main window to close (WM_DELETE_WINDOW), as a user does
#   e2e_screenshot OUT.png        the main window's pixels (to look at a step; slow, a few seconds)
#   e2e_wait_exit [SECS]          waits for the program to end by itself; E2E_STATUS holds its status
#   e2e_close_and_expect_exit     both of the above, failing unless the status is 0
#   e2e_save_in_place [SECS]      Ctrl+S, then waits until the project counts as saved
#   e2e_sample FILE [PAGES] [TITLE]  writes a small project
#   e2e_dump FILE                 prints FILE's document JSON, read through the core
#   e2e_fail TEXT                 fails the scenario at the current step
set -euo pipefail

E2E_NAME=$(basename "$0" .sh)
E2E_BIN=${E2E_BIN:-build/app/vantrel}
E2E_TOOL=${E2E_TOOL:-build/tests/vantrel_e2e_tool}
E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-e2e-$E2E_NAME.XXXXXX")
E2E_HOME="$E2E_WORK/home"
E2E_CONFIG="$E2E_HOME/.config"
E2E_SETTINGS="$E2E_CONFIG/Vantrel"
E2E_PROBE="$E2E_WORK/probe.txt"
E2E_STEP="setting up"
E2E_PID=""
E2E_WIN=""
E2E_STATUS=""
mkdir -p "$E2E_CONFIG"

e2e_step() {
  E2E_STEP="$*"
  echo "[$E2E_NAME] $*"
}

e2e_fail() {
  echo "[$E2E_NAME] FAIL at step '$E2E_STEP': $*" >&2
  if [ -s "$E2E_WORK/stderr" ]; then
    echo "[$E2E_NAME] program's stderr (last lines):" >&2
    tail -n 15 "$E2E_WORK/stderr" >&2
  fi
  if [ -f "$E2E_PROBE" ]; then
    echo "[$E2E_NAME] last probe file:" >&2
    sed 's/^/    /' "$E2E_PROBE" >&2
  fi
  exit 1
}

e2e_cleanup() {
  local rc=$?
  if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    kill "$E2E_PID" 2>/dev/null || true
    wait "$E2E_PID" 2>/dev/null || true
  fi
  if [ "$rc" -ne 0 ] && [ -n "${E2E_KEEP:-}" ]; then
    echo "[$E2E_NAME] kept $E2E_WORK" >&2
  else
    rm -rf "$E2E_WORK"
  fi
}
trap e2e_cleanup EXIT

e2e_alive() { [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; }

e2e_start() {
  [ -x "$E2E_BIN" ] || e2e_fail "no program at $E2E_BIN"
  HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_CONFIG" LIBGL_ALWAYS_SOFTWARE=1 VANTREL_E2E_PROBE="$E2E_PROBE" \
    "$E2E_BIN" "$@" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  E2E_PID=$!
  local deadline=$((SECONDS + 30))
  while [ -z "$E2E_WIN" ]; do
    e2e_alive || e2e_fail "the program ended before showing its window"
    [ $SECONDS -lt $deadline ] || e2e_fail "no window after 30 s"
    E2E_WIN=$(xdotool search --pid "$E2E_PID" --name '^Vantrel' 2>/dev/null | head -n 1 || true)
    [ -n "$E2E_WIN" ] || sleep 0.2
  done
  e2e_wait_probe panel_canvas 30
  xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null || xdotool windowfocus "$E2E_WIN"
}

# The probe file's line for NAME (empty when absent).
e2e_probe_line() {
  [ -f "$E2E_PROBE" ] || return 0
  awk -v n="$1" '$2 == n { print; exit }' "$E2E_PROBE"
}

# Waits until the probe file names NAME (WANT "shown") or no longer does (WANT "gone").
e2e_wait_probe_state() {
  local name=$1 want=$2 secs=$3 now
  local deadline=$((SECONDS + secs))
  while true; do
    now=gone
    [ -z "$(e2e_probe_line "$name")" ] || now=shown
    [ "$now" != "$want" ] || return 0
    e2e_alive || e2e_fail "the program ended while waiting for '$name' ($want)"
    if [ $SECONDS -ge $deadline ]; then
      [ "$want" = shown ] && e2e_fail "'$name' did not show within ${secs} s"
      e2e_fail "'$name' still shows after ${secs} s"
    fi
    sleep 0.1
  done
}

e2e_wait_probe() { e2e_wait_probe_state "$1" shown "${2:-15}"; }
e2e_wait_gone() { e2e_wait_probe_state "$1" gone "${2:-15}"; }

e2e_value() {
  e2e_wait_probe "$1"
  e2e_probe_line "$1" | awk '{ print $3 }'
}

e2e_wait_value() {
  local name=$1 want=$2 secs=${3:-15}
  local deadline=$((SECONDS + secs)) got=""
  while true; do
    got=$(e2e_probe_line "$name" | awk '{ print $3 }')
    if [ -n "$got" ] && awk -v a="$got" -v b="$want" 'BEGIN { exit !(a + 0 == b + 0) }'; then return 0; fi
    e2e_alive || e2e_fail "the program ended while waiting for $name = $want"
    [ $SECONDS -lt $deadline ] || e2e_fail "$name stayed '${got}', not $want, for ${secs} s"
    sleep 0.1
  done
}

e2e_title() { xdotool getwindowname "$E2E_WIN" 2>/dev/null || true; }

e2e_wait_title() {
  local pattern=$1 secs=${2:-15}
  local deadline=$((SECONDS + secs))
  until e2e_title | grep -Eq -- "$pattern"; do
    e2e_alive || e2e_fail "the program ended while waiting for the title /$pattern/"
    [ $SECONDS -lt $deadline ] || e2e_fail "the title is '$(e2e_title)', not /$pattern/, after ${secs} s"
    sleep 0.1
  done
}

# The probe line of NAME once it has stayed the same for a moment: a window
# that has just appeared sizes and places itself over its first frames.
e2e_settled_line() {
  e2e_wait_probe "$1"
  local line previous="" deadline=$((SECONDS + 10))
  line=$(e2e_probe_line "$1")
  while [ "$line" != "$previous" ] && [ $SECONDS -lt $deadline ]; do
    previous=$line
    sleep 0.3
    line=$(e2e_probe_line "$1")
  done
  [ -n "$line" ] || e2e_fail "'$1' went away"
  echo "$line"
}

# The centre of rect NAME, as "X Y" in window coordinates.
e2e_center() {
  local line
  line=$(e2e_settled_line "$1")
  [ "$(echo "$line" | awk '{ print $1 }')" = rect ] || e2e_fail "'$1' is not a rectangle"
  echo "$line" | awk '{ printf "%d %d\n", ($3 + $5) / 2, ($4 + $6) / 2 }'
}

# A point: "NAME" (the centre of its rect) or "X,Y".
e2e_point() {
  case $1 in
    *,*) echo "${1%,*} ${1#*,}" ;;
    *) e2e_center "$1" ;;
  esac
}

e2e_screen_point() {
  awk -v x="$1" -v y="$2" -v px="$(e2e_value canvas_page_x)" -v py="$(e2e_value canvas_page_y)" \
    -v z="$(e2e_value canvas_zoom_percent)" 'BEGIN { printf "%d %d\n", px + x * z / 100 + 0.5, py + y * z / 100 + 0.5 }'
}

e2e_move() {
  # A frame has to see the pointer over the widget before the button goes down.
  xdotool mousemove --window "$E2E_WIN" "$1" "$2"
  sleep 0.15
}

e2e_click_at() {
  e2e_move "$1" "$2"
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.15
}

e2e_click() {
  local p
  p=$(e2e_point "$1")
  # shellcheck disable=SC2086
  e2e_click_at $p
}

e2e_double_click() {
  local p
  p=$(e2e_point "$1")
  # shellcheck disable=SC2086
  e2e_move $p
  xdotool mousedown 1; sleep 0.05; xdotool mouseup 1; sleep 0.05
  xdotool mousedown 1; sleep 0.05; xdotool mouseup 1
  sleep 0.15
}

e2e_drag() {
  local from to steps=10 i
  from=($(e2e_point "$1"))
  to=($(e2e_point "$2"))
  e2e_move "${from[0]}" "${from[1]}"
  xdotool mousedown 1
  sleep 0.1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --window "$E2E_WIN" $((from[0] + (to[0] - from[0]) * i / steps)) \
      $((from[1] + (to[1] - from[1]) * i / steps))
    sleep 0.04
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.15
}

e2e_key() {
  xdotool key --delay 60 "$@"
  sleep 0.15
}

e2e_type() {
  xdotool type --delay 25 -- "$1"
  sleep 0.15
}

e2e_focus_window() {
  local pattern=$1 secs=${2:-20} win=""
  local deadline=$((SECONDS + secs))
  while [ -z "$win" ]; do
    e2e_alive || e2e_fail "the program ended while waiting for a window /$pattern/"
    [ $SECONDS -lt $deadline ] || e2e_fail "no window /$pattern/ after ${secs} s"
    win=$(xdotool search --onlyvisible --pid "$E2E_PID" --name "$pattern" 2>/dev/null | grep -vx "$E2E_WIN" | head -n 1 || true)
    [ -n "$win" ] || sleep 0.2
  done
  sleep 0.3  # the dialog draws and takes its widgets' focus
  xdotool mousemove --window "$win" 20 20
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  sleep 0.2
  echo "$win"
}

e2e_close_window() {
  python3 "$E2E_LIB_DIR/close_window.py" "$E2E_WIN" || e2e_fail "could not send the close request"
  sleep 0.2
}

e2e_screenshot() {
  python3 "$E2E_LIB_DIR/screenshot.py" "$E2E_WIN" "$1" || e2e_fail "could not take a screenshot"
}

e2e_wait_exit() {
  local secs=${1:-15}
  local deadline=$((SECONDS + secs))
  while e2e_alive; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not exit within ${secs} s"
    sleep 0.1
  done
  set +e
  wait "$E2E_PID"
  E2E_STATUS=$?
  set -e
  E2E_PID=""
}

# Saves the open project in place with Ctrl+S and waits until it counts as saved.
e2e_save_in_place() {
  e2e_step "save in place with Ctrl+S"
  e2e_key ctrl+s
  e2e_wait_value dirty 0 "${1:-20}"
}

# Closes the window as a user does and expects the program to end by itself with status 0.
e2e_close_and_expect_exit() {
  e2e_close_window
  e2e_wait_exit "${1:-15}"
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
}

e2e_sample() { "$E2E_TOOL" sample "$@" || e2e_fail "could not write the sample project $1"; }

# Writes the canvas sample (a panel and a balloon) to $E2E_WORK/docs/NAME.vantrel, sets FILE to it,
# and starts the program on it, waiting until both elements are there.
e2e_start_on_canvas_sample() {
  mkdir -p "$E2E_WORK/docs"
  FILE="$E2E_WORK/docs/$1.vantrel"
  "$E2E_TOOL" canvas-sample "$FILE" || e2e_fail "could not write the sample"
  e2e_start "$FILE"
  e2e_wait_title '^Vantrel — Canvas Comic$'
  e2e_wait_value element_count 2
}

e2e_dump() { "$E2E_TOOL" dump "$1" || e2e_fail "the core could not open $1"; }

# Files left in a folder other than the ones named (temporary save files, drafts).
e2e_leftovers() {
  local dir=$1; shift
  (cd "$dir" && find . -mindepth 1 | sed 's|^\./||' | sort) | grep -vxF -f <(printf '%s\n' "$@") || true
}
