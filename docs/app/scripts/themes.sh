#!/usr/bin/env bash
# The theme gallery and its previews against the loopback store, on a fresh phone of their own.
# Draws the store's three catalogue packs (scripts/make-theme-packs.py) into a store folder and
# serves it with orvala-store on 127.0.0.1: Autumn's thumbnail arrives four seconds late, Ocean's
# archive pauses at a quarter, half and three quarters, and High Contrast's archive breaks off
# halfway. Then:
#   themes-select.txt   the gallery (installed and catalogue packs, thumbnails from the store),
#                       Dark Colours' previews paged and Plum selected, the panel swiped away;
#                       orvala-sim (another process, same phone) draws its keyboard in Plum
#   themes-reuse.txt    on a 4-inch phone: Autumn's tile scrolled away before its late
#                       thumbnail comes, its tile reused for another theme meanwhile
#   themes-install.txt  Ocean installed from its preview (its ring at each pause; a second tap
#                       does nothing), a pack appearing in the shared container meanwhile (a new
#                       first section), High Contrast's failed install, Autumn installed from its
#                       header and selected in its preview; orvala-sim draws its keyboard in it
# The pictures go to docs/app (ORVALA_PICTURES=DIR: there).
#   docs/app/scripts/themes.sh [BUILD]        BUILD: default build/release
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
scripts=$here/docs/app/scripts
# shellcheck source=loopback-store.sh
source "$scripts/loopback-store.sh"
pictures=${ORVALA_PICTURES:-$here/docs/app}
mkdir -p "$pictures"
pictures=$(cd "$pictures" && pwd)
work=$(mktemp -d /tmp/orvala-themes.XXXXXX)
export ORVALA_ROOT=$work/phone
store_pid=
dropper_pid=
cleanup() {
  for pid in $dropper_pid $store_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$here/scripts/make-theme-packs.py" --store "$work/store/themes" --work "$work/packs" >/dev/null
ocean=com.orvala.themes.Ocean
autumn=com.orvala.themes.Autumn
contrast=com.orvala.themes.HighContrast
# Each pause is held this long; the app waits for it, so it only has to outlast a screenshot.
pause=${ORVALA_PAUSE_SECONDS:-3}
start_store themes "$work/store.log" --root "$work/store" \
  --fault "/themes/thumbnails/$autumn/Autumn.png=pause:0.5/4" \
  --fault "/themes/packs/$ocean.zip=pause:0.25,0.5,0.75/$pause" \
  --fault "/themes/packs/$contrast.zip=drop"

# The app runs from the pictures folder: its scripts name their pictures without a folder.
app() {
  local script=$1
  shift
  echo "=== $script"
  (cd "$pictures" && "$build/Orvala/orvala" --keyboard none "$@" --script "$scripts/$script.txt")
}
sim() {
  echo "=== orvala-sim $*"
  (cd "$pictures" && "$build/tools/orvala-sim/orvala-sim" "$@")
}
shared=$ORVALA_ROOT/AppGroups/group.com.orvala.OrvalaKeyboard
# The theme the keyboard reads from the shared settings, and the packs in the shared container.
settings() {
  echo "=== the keyboard's theme settings"
  python3 - "$shared/Library/Preferences/group.com.orvala.OrvalaKeyboard.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    suite = plistlib.load(f)
print(f"theme: {suite.get('theme')}, pack: {suite.get('themePack')}")
PY
  echo "=== the shared container's theme packs"
  ls -A "$shared/ThemePacks"
}

app themes-select
settings
sim --type "the plum keys" --noise 0.3 --seed 1 --screenshot themes-keyboard-plum.png

app themes-reuse --device iPhone5,1

# While Ocean downloads, a pack appears in the shared container (as a copy of the app restored
# from a backup would leave one): the next scan finds it, and its tag puts it first.
spare=$work/spare/com.orvala.themes.Spare
mkdir -p "$work/spare"
cp -r "$here/Resources/ThemePacks/com.feldane.Orvala.StockColours" "$spare"
python3 - "$spare/ThemePack.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    pack = plistlib.load(f)
pack.update({"productID": "com.orvala.themes.Spare", "title": "Spare Colours", "tag": 0})
with open(sys.argv[1], "wb") as f:
    plistlib.dump(pack, f)
PY
(
  until grep -q "GET /themes/packs/$ocean.zip" "$work/store.log"; do sleep 0.05; done
  cp -r "$spare" "$shared/ThemePacks/"
  echo "themes: a pack put into the shared container: com.orvala.themes.Spare"
) &
dropper_pid=$!
app themes-install
wait "$dropper_pid" 2>/dev/null || true
dropper_pid=
settings
sim --type "the autumn keys" --noise 0.3 --seed 1 --screenshot themes-keyboard-autumn.png
echo "=== the store's requests"
grep '^orvala-store: GET' "$work/store.log"
