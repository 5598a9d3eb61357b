#!/usr/bin/env bash
# Downloads that outlive their screens, and the store at its default address, on fresh phones:
# orvala-store serves its folder at its default port, which the app finds without
# ORVALA_STORE_URL. German's archive and Ocean's pause halfway; leave-and-return.txt closes
# each screen during its download and opens it again (the download shown where it is, then
# installed, the store asked once), then store-unreachable.txt opens the language screen with
# the store stopped (the notice of a store that cannot be reached). The pictures go to docs/app
# (ORVALA_PICTURES=DIR: there).
#   docs/app/scripts/leave-and-return.sh [BUILD]        BUILD: default build/release
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
scripts=$here/docs/app/scripts
pictures=${ORVALA_PICTURES:-$here/docs/app}
mkdir -p "$pictures"
pictures=$(cd "$pictures" && pwd)
work=$(mktemp -d /tmp/orvala-return.XXXXXX)
store_pid=
cleanup() {
  if [ -n "$store_pid" ]; then
    kill "$store_pid" 2>/dev/null || true
    wait "$store_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
unset ORVALA_STORE_URL

"$build/tools/wordloom-build/wordloom-build" pack de --words "$scripts/language-data/de/words.txt" \
  --text "$scripts/language-data/de" --out "$work/packs/de" --store "$work/store" --date 2026-01-01 \
  --held-out-every 0 --quiet >/dev/null
python3 "$here/scripts/make-theme-packs.py" --store "$work/store/themes" --work "$work/theme-packs" >/dev/null

# Each pause outlasts closing and opening the screen, and stays within the sessions' time-outs.
pause=${ORVALA_PAUSE_SECONDS:-4}
theme_pause=${ORVALA_THEME_PAUSE_SECONDS:-12}
# Only its folder, and the faults: the default port.
stdbuf -oL "$build/tools/orvala-store/orvala-store" "$work/store" \
  --fault "/languages/de.zip=pause:0.5/$pause" \
  --fault "/themes/packs/com.orvala.themes.Ocean.zip=pause:0.5/$theme_pause" >"$work/store.log" 2>&1 &
store_pid=$!
for _ in $(seq 100); do
  grep -q '^orvala-store: serving' "$work/store.log" && break
  if ! kill -0 "$store_pid" 2>/dev/null; then
    echo "leave-and-return: the store did not start" >&2
    cat "$work/store.log" >&2
    exit 1
  fi
  sleep 0.1
done
grep '^orvala-store: serving' "$work/store.log"

app() {
  echo "=== $1"
  (cd "$pictures" && ORVALA_ROOT="$work/$1" "$build/Orvala/orvala" --keyboard none --script "$scripts/$1.txt")
}
app leave-and-return
echo "=== the store's requests"
grep '^orvala-store: GET' "$work/store.log"

kill "$store_pid"
wait "$store_pid" 2>/dev/null || true
store_pid=
app store-unreachable
