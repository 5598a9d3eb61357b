#!/usr/bin/env bash
# Sets up (scripts/setup.sh), then shows the keyboard at work in orvala-sim, the phone's part on
# this machine: the keyboard plug-in under a notes app's field, a sentence typed with noisy
# touches on its keys' views on the 2-D and the 1-D layout (a picture of the screen after every
# touch and at the end, in build/release/sim-demo/), and a word that the keyboard learns in one
# run and offers in the next. The demonstration uses a fresh device of its own (a temporary
# $ORVALA_ROOT), so it shows the same every time and leaves the user's own learned words alone.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

scripts/setup.sh release

sim=build/release/tools/orvala-sim/orvala-sim
ORVALA_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/orvala-demo.XXXXXX")
export ORVALA_ROOT
trap 'rm -rf "$ORVALA_ROOT"' EXIT
pictures=build/release/sim-demo
rm -rf "$pictures"
mkdir -p "$pictures"

say() { printf '\n== %s\n' "$*"; }
# Prints the arguments as a command line (the demonstration's own, without quotes inside them).
args() {
  local a
  for a in "$@"; do
    case "$a" in
      *[[:space:]]*) printf ' "%s"' "$a" ;;
      *) printf ' %s' "$a" ;;
    esac
  done
  printf '\n'
}
show() {
  printf '$ orvala-sim'
  args "$@"
  "$sim" "$@"
}
show_input() {
  local input=$1
  shift
  printf "\$ printf '%s' | orvala-sim" "$input"
  args "$@"
  printf "$input" | "$sim" "$@"
}

say "A sentence typed with noisy touches (0.3 key widths) on the keys of the 2-D layout"
show --type "the quick brown fox jumps over the lazy dog" --noise 0.3 --seed 1 \
  --screenshot "$pictures/sentence-2d.png" --frames "$pictures/frames-2d"
say "The same touches' noise on the 1-D layout, whose letters lie along one line"
show --type "the quick brown fox jumps over the lazy dog" --noise 0.3 --seed 1 --mode 1d \
  --screenshot "$pictures/sentence-1d.png" --frames "$pictures/frames-1d"
say "A word the lexicon lacks comes out as another word"
show_input 'zorblax\n' --seed 4
say "Tapping the literal reading (:0) instead of the space writes it, and the keyboard learns it"
show_input 'zorblax\n:0\n' --noise 0
say "In the next run the same noisy taps give the learned word"
show_input 'zorblax\n' --seed 4

say "Pictures of the phone's screen"
echo "  the sentences at their end: $pictures/sentence-2d.png, $pictures/sentence-1d.png"
echo "  after every touch (the red spot where the finger was): $pictures/frames-2d/, $pictures/frames-1d/"
echo "  to type on the phone yourself, in a window: $sim --window"
