#!/usr/bin/env bash
# Runs the app's scripted walkthroughs on a fresh phone and redraws the pictures in docs/app.
# From the repository root, after scripts/setup.sh: docs/app/scripts/run-all.sh [BUILD]
set -euo pipefail
build=${1:-build/release}
export ORVALA_ROOT=${ORVALA_ROOT:-$(mktemp -d /tmp/orvala-app-demo.XXXXXX)}
app="$build/Orvala/orvala"
# Without the keyboard plug-in first: once shown, the keyboard leaves its proof file and the
# full-access alert is gone for good.
run() { echo "=== $1"; "$app" --keyboard none --script "docs/app/scripts/$1.txt"; }
run first-start
run settings
run tutorial-ordinary
run share-links
run later-start
echo "=== keyboard"
"$app" --script docs/app/scripts/keyboard.txt
# The keyboard has shown by now: its proof file is there, and the full-access alert that the
# runs above dismiss is gone.
echo "=== a keyboard process reads the shared settings"
"$build/tools/orvala-sim/orvala-sim" --type "the quick brown fox jumps" --noise 0.3 --seed 1 | tail -2
run opened
# The language screens against the loopback store, on a phone of their own.
docs/app/scripts/languages.sh "$build"
# The theme gallery against the loopback store, on a phone of its own.
docs/app/scripts/themes.sh "$build"
# Downloads that outlive their screens, and the store at its default address.
docs/app/scripts/leave-and-return.sh "$build"
# The setup guide through the phone's settings (the platform's stand-in), on a phone of its own.
echo "=== system-settings"
ORVALA_ROOT=$(mktemp -d /tmp/orvala-settings-demo.XXXXXX) "$app" --keyboard none \
  --script docs/app/scripts/system-settings.txt
