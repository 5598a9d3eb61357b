#!/usr/bin/env bash
# Drives a program's desktop window (platform::DesktopWindow) as a person would, under a virtual
# X display of its own: starts the program, waits for its window, sends the actions with the
# mouse and the keyboard, closes the window with Escape and checks that the program ended well
# and wrote its screenshot. The tests of `orvala --window` and `orvala-sim --window` use it.
#
#   desktop-window-session.sh [options] -- PROGRAM [ARG...]
#     --title TITLE       the window's title (default: Orvala)
#     --screenshot FILE   the PNG the program writes on closing (pass it in the program's own
#                         arguments too); checked to exist and to be new
#     --scale N           pixels per point of the window (default 2)
#     --action ACTION     done in order, points in the phone screen's points:
#                           click:X,Y          press and release at (X,Y)
#                           ctrl-click:X,Y     the same with Ctrl held (two fingers)
#                           drag:X1,Y1,X2,Y2   press at the first point, move to the second in
#                                              steps, release there
#                           key:NAME           a key by its X name (Return, BackSpace, b...)
#                           type:TEXT          the text typed on the computer's keyboard
#                           wait:SECONDS       let the program run
#     --timeout SECONDS   how long the window may take to open and to close (default 60)
#
# Exit status: 0 when the program opened its window, took the actions, closed on Escape with
# status 0 and wrote the screenshot; 1 otherwise (the reason on standard error). The program's
# own output goes to standard output.
set -euo pipefail

title=Orvala
screenshot=""
scale=2
timeout=60
actions=()
while [ $# -gt 0 ]; do
  case "$1" in
    --title) title=$2; shift 2 ;;
    --screenshot) screenshot=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --action) actions+=("$2"); shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "desktop-window-session: unknown option $1" >&2; exit 1 ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "desktop-window-session: no program given" >&2
  exit 1
fi

fail() {
  echo "desktop-window-session: $*" >&2
  exit 1
}

# Outside the virtual display: start one (a screen large enough for a phone at two pixels a
# point) and run this script again inside it.
if [ -z "${DESKTOP_WINDOW_SESSION_INSIDE:-}" ]; then
  for tool in xvfb-run xdotool xauth; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
  done
  args=(--title "$title" --scale "$scale" --timeout "$timeout")
  [ -n "$screenshot" ] && args+=(--screenshot "$screenshot")
  for a in ${actions[@]+"${actions[@]}"}; do args+=(--action "$a"); done
  DESKTOP_WINDOW_SESSION_INSIDE=1 exec xvfb-run -a -s "-screen 0 1600x1600x24" \
    "$0" "${args[@]}" -- "$@"
fi

# Pixels of the window for a point of the screen.
pixels() {
  awk -v p="$1" -v s="$scale" 'BEGIN { printf "%d", p * s + 0.5 }'
}

[ -n "$screenshot" ] && rm -f "$screenshot"
"$@" &
program=$!
trap 'kill -KILL "$program" 2>/dev/null || true' EXIT

# The window, once it is mapped.
window=""
for _ in $(seq 1 $((timeout * 10))); do
  kill -0 "$program" 2>/dev/null || { wait "$program" || true; fail "the program ended before its window opened"; }
  window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled '$title' opened within ${timeout}s"
# A first frame drawn and the pointer over the window, so that key presses reach it.
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true

at() {  # moves the pointer to point (x, y)
  xdotool mousemove --window "$window" "$(pixels "$1")" "$(pixels "$2")"
}

for action in ${actions[@]+"${actions[@]}"}; do
  verb=${action%%:*}
  value=${action#*:}
  IFS=, read -r -a n <<<"$value"
  case "$verb" in
    click)
      at "${n[0]}" "${n[1]}"; sleep 0.1
      xdotool mousedown 1; sleep 0.1; xdotool mouseup 1 ;;
    ctrl-click)
      at "${n[0]}" "${n[1]}"; sleep 0.1
      xdotool keydown Control_L mousedown 1; sleep 0.1; xdotool mouseup 1 keyup Control_L ;;
    drag)
      at "${n[0]}" "${n[1]}"; sleep 0.1
      xdotool mousedown 1
      for step in 1 2 3 4 5 6 7 8; do
        x=$(awk -v a="${n[0]}" -v b="${n[2]}" -v t="$step" 'BEGIN { print a + (b - a) * t / 8 }')
        y=$(awk -v a="${n[1]}" -v b="${n[3]}" -v t="$step" 'BEGIN { print a + (b - a) * t / 8 }')
        at "$x" "$y"; sleep 0.03
      done
      xdotool mouseup 1 ;;
    key) xdotool key "$value" ;;
    type) xdotool type --delay 80 "$value" ;;
    wait) sleep "$value" ;;
    *) fail "unknown action $action" ;;
  esac
  sleep 0.2
done

# Let the last frames draw (animations settle), then close as a person does.
sleep 1
xdotool key Escape
for _ in $(seq 1 $((timeout * 10))); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
  kill -TERM "$program" 2>/dev/null || true
  sleep 2
  fail "the window did not close on Escape within ${timeout}s"
fi
status=0
wait "$program" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if [ -n "$screenshot" ]; then
  [ -s "$screenshot" ] || fail "the program wrote no screenshot to $screenshot"
fi
echo "desktop-window-session: window '$title' took ${#actions[@]} action(s) and closed"
