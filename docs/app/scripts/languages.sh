#!/usr/bin/env bash
# The language screens against the loopback store, on a fresh phone of their own: the store's
# listing, German downloading with its row's pie chart at a quarter, half and three quarters,
# German and French installed and typed in by orvala-sim (another process, same phone) on the
# layout chosen for each (a picture of each keyboard), then German uninstalled. Builds four small language packs (wordloom-build,
# from the sentences and words in language-data/) into a store folder and serves it with
# orvala-store on 127.0.0.1, German's archive pausing at each fraction. The pictures go to docs/app (ORVALA_PICTURES=DIR: there).
#   docs/app/scripts/languages.sh [BUILD]        BUILD: default build/release
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
scripts=$here/docs/app/scripts
# shellcheck source=loopback-store.sh
source "$scripts/loopback-store.sh"
pictures=${ORVALA_PICTURES:-$here/docs/app}
mkdir -p "$pictures"
pictures=$(cd "$pictures" && pwd)
work=$(mktemp -d /tmp/orvala-languages.XXXXXX)
export ORVALA_ROOT=$work/phone
store_pid=
cleanup() {
  if [ -n "$store_pid" ]; then
    kill "$store_pid" 2>/dev/null || true
    wait "$store_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

for code in de fr es it; do
  "$build/tools/wordloom-build/wordloom-build" pack "$code" --words "$scripts/language-data/$code/words.txt" \
    --text "$scripts/language-data/$code" --out "$work/packs/$code" --store "$work/store" --date 2026-01-01 \
    --held-out-every 0 --quiet >/dev/null
done

# Each pause is held this long; the app waits for it, so it only has to outlast a screenshot.
pause=${ORVALA_PAUSE_SECONDS:-3}
start_store languages "$work/store.log" --root "$work/store" \
  --fault "/languages/de.zip=pause:0.25,0.5,0.75/$pause"

# The app runs from the pictures folder: its scripts name their pictures without a folder.
app() {
  echo "=== $1"
  (cd "$pictures" && "$build/Orvala/orvala" --keyboard none --script "$scripts/$1.txt")
}
sim() {
  echo "=== orvala-sim $*"
  "$build/tools/orvala-sim/orvala-sim" "$@"
}
# What the keyboard reads of the app's language settings in the shared suite.
settings() {
  echo "=== the keyboard's language settings"
  python3 - "$ORVALA_ROOT/AppGroups/group.com.orvala.OrvalaKeyboard/Library/Preferences/group.com.orvala.OrvalaKeyboard.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    suite = plistlib.load(f)
print("enabled languages: " + suite.get("com.feldane.enabledLanguages", ""))
for code, prefs in sorted(suite.get("languagesPrefs", {}).items()):
    print(f"{code}: enabled {prefs.get('enabled')}, layout {prefs.get('layout')}")
PY
}

app languages-install
settings
sim --language de --type "hallo wie geht es dir" --noise 0.3 --seed 1 --screenshot "$pictures/languages-keyboard-de.png"
sim --language fr --type "bonjour comment allez vous" --noise 0.3 --seed 1 --screenshot "$pictures/languages-keyboard-fr.png"
app languages-uninstall
settings
# The keyboard no longer finds German.
if sim --language de --type "hallo"; then
  echo "languages: German still types after its uninstall" >&2
  exit 1
fi
echo "=== the store's requests"
grep '^orvala-store: GET' "$work/store.log"
