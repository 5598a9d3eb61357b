#!/usr/bin/env bash
# The theme gallery's scripted runs (docs/app/scripts/themes.sh) against the loopback store,
# checked: installed and catalogue packs with the store's thumbnails, the previews paged and a
# theme selected (the keyboard in orvala-sim's process drawing with it), a late thumbnail kept
# off a reused tile, Ocean's ring at each of the store's pauses with a second tap starting
# nothing, a section inserted during the install leaving the panel and the progress on Ocean, a
# failed install leaving nothing behind, Autumn selected. Pictures go to BUILD/pictures/themes-run.
#   tests/Orvala/ThemeGallery/theme_store_run.sh BUILD
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:?usage: theme_store_run.sh BUILD}" && pwd)
pictures=$build/pictures/themes-run
rm -rf "$pictures"
transcript=$(mktemp /tmp/orvala-theme-run.XXXXXX)
trap 'rm -f "$transcript"' EXIT

if ! ORVALA_PICTURES=$pictures "$here/docs/app/scripts/themes.sh" "$build" >"$transcript" 2>&1; then
  cat "$transcript"
  echo "FAIL: the run did not finish"
  exit 1
fi

failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
# The part of the transcript from the line "=== PART" to the next "=== " line.
part() { awk -v name="=== $1" '$0 == name { on = 1; next } /^=== / { on = 0 } on' "$transcript"; }
# What the screen showed right after the command line CMD of PART.
# (The command comes through the environment: awk -v would take its backslashes for escapes.)
after() { part "$1" | CMD="> $2" awk '$0 == ENVIRON["CMD"] { on = 1; next } /^> / { on = 0 } on'; }
# (grep reads a copy: it stops at the first match, which must not fail the writer's pipe.)
expect() {  # PART, a fixed line the part holds, what it shows
  grep -qxF -- "$2" <<<"$(part "$1")" || fail "$3: no line '$2' in '$1'"
}
expect_after() {  # PART, COMMAND, a fixed line shown after it, what it shows
  grep -qxF -- "$3" <<<"$(after "$1" "$2")" || fail "$4: no line '$3' after '$2' in '$1'"
}

select=themes-select
expect_after $select 'scroll 0,0' '  header "Orvala"' "the built-in packs first"
expect_after $select 'scroll 0,0' '  install "INSTALLED"' "the built-in packs installed"
expect_after $select 'scroll 0,0' '  tile 2.1 installed "Plum" [picture]' "Plum's tile with its picture"
for tile in '4.0 catalogue "High Contrast Dark"' '5.0 catalogue "Ocean"' '6.0 catalogue "Autumn"'; do
  expect $select "  tile $tile [picture]" "the catalogue tile $tile with the store's thumbnail"
done
expect $select '  install "INSTALL"' "the catalogue packs' install buttons"
# Paging: Pine, Plum, Pine (wrapped round), Plum; the dots and the tile selection follow.
turns=$(part $select | awk '/^> swipe (left|right) 187,500$/ { on = 1; next } /^> / { on = 0 } on && /^  (page|label "(Pine|Plum)")/' | tr '\n' '|')
[ "$turns" = '  page 2 of 2|  label "Plum"|  page 1 of 2|  label "Pine"|  page 2 of 2|  label "Plum"|' ] ||
  fail "the previews' pages and dots after the swipes: $turns"
expect_after $select 'swipe right 187,500' '  tile 2.1 installed "Plum" [picture, selected]' "the tile selection following the pages"
expect_after $select 'tap "Select"' '  tile 2.1 installed "Plum" [picture, checkmark, selected]' "Plum checkmarked"
expect_after $select 'tap "Select"' '  label "Selected"' "the preview's toggle"
grep -q '^  page ' <<<"$(after $select 'swipe down 187,500')" && fail "the panel still open after the swipe down"
expect_after $select 'swipe down 187,500' '  tile 2.1 installed "Plum" [picture, checkmark]' "Plum in use, no tile selected"
grep -qxF 'theme: Plum, pack: com.feldane.Orvala.DarkColours' "$transcript" || fail "the settings do not hold Plum"

# The late thumbnail: after it came, no tile shows another theme's picture, and Autumn's tile
# has its own from the one request.
reuse=themes-reuse
grep -qF "another theme's picture" <<<"$(part $reuse)" && fail "a tile shows another theme's picture"
expect_after $reuse 'idle 5' '  tile 4.0 catalogue "High Contrast Dark" [picture]' "the reused tile with its own picture"
expect $reuse '  tile 6.0 catalogue "Autumn" [picture]' "Autumn's late picture on its own tile"

install=themes-install
for percent in 25 50 75; do
  expect $install "  install [downloading $percent%]" "Ocean's ring at $percent%"
done
expect_after $install 'tap "INSTALL"' '  install [downloading 25%]' "the second tap leaving the download as it was"
expect_after $install 'wait-for "tile 7.0 installed \"Autumn\""' '  tile 6.0 catalogue "Ocean" [picture, selected]' \
  "Ocean's tile selected in its new section"
expect_after $install 'wait-for "[downloading 75%]"' '  label "Ocean"' "the panel still on Ocean"
expect_after $install 'wait-for "label \"Selected\""' '  tile 6.0 installed "Ocean" [picture, checkmark, selected]' \
  "Ocean installed and in use (the tile tapped last)"
expect_after $install 'scroll 0,0' '  header "Spare Colours"' "the new first section"
expect_after $install 'idle 2' '  install "INSTALL"' "High Contrast's button back after the failure"
grep -q 'HighContrast not installed' <<<"$(part $install)" || fail "the failed install not reported"
expect_after $install 'tap "Select"' '  tile 7.0 installed "Autumn" [picture, checkmark, selected]' "Autumn selected"
grep -qxF 'theme: Autumn, pack: com.orvala.themes.Autumn' "$transcript" || fail "the settings do not hold Autumn"
# Exactly the built-in packs, Ocean, Autumn and the spare one: no High Contrast, no hidden
# half-made folder.
packs=$(awk '$0 == "=== the shared container'"'"'s theme packs" { on = 1; list = ""; next } /^=== / { on = 0 }
  on { list = list $0 "\n" } END { printf "%s", list }' "$transcript" | sort | tr '\n' ' ')
[ "$packs" = "com.feldane.Orvala.DarkColours com.feldane.Orvala.Default com.feldane.Orvala.Flags \
com.feldane.Orvala.StockColours com.orvala.themes.Autumn com.orvala.themes.Ocean com.orvala.themes.Spare " ] ||
  fail "the shared container holds: $packs"
grep -q '^com.orvala.themes.Ocean$' <<<"$(part "the shared container's theme packs")" || fail "Ocean not in the shared container"

# One archive request per pack: the second tap started nothing.
[ "$(grep -c '^orvala-store: GET /themes/packs/com.orvala.themes.Ocean.zip ' "$transcript")" = 1 ] ||
  fail "Ocean's archive asked for more than once"
[ "$(grep -c '^orvala-store: GET /themes/thumbnails/com.orvala.themes.Autumn/Autumn.png ' "$transcript")" = 3 ] ||
  fail "Autumn's thumbnail not asked for once per gallery opening"

for sim in 'orvala-sim --type the plum keys --noise 0.3 --seed 1 --screenshot themes-keyboard-plum.png' \
  'orvala-sim --type the autumn keys --noise 0.3 --seed 1 --screenshot themes-keyboard-autumn.png'; do
  grep -q '^text: "The ' <<<"$(part "$sim")" || fail "orvala-sim did not type ($sim)"
done
# The keyboard's background in the two pictures: Plum's and Autumn's own colours.
python3 - "$pictures" <<'PY' || failures=$((failures + 1))
import struct, sys, zlib
def pixel(path, x, y):
    """The RGB of pixel (x, y) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    pos, chunks = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, _, _, colour = struct.unpack(">IIBB", body[:10])
            n = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    raw, stride = zlib.decompress(chunks), width * n
    prev = bytearray(stride)
    for r in range(y + 1):
        f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b, c = prev[i], prev[i - n] if i >= n else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
    return tuple(prev[x * n:x * n + 3])
folder = sys.argv[1]
# Just above the space bar, between two keys' rows: the keyboard's own background.
plum = pixel(folder + "/themes-keyboard-plum.png", 4, 1230)
autumn = pixel(folder + "/themes-keyboard-autumn.png", 4, 1230)
ok = plum[0] < 80 and plum[2] > plum[1] and autumn[0] > 200 and autumn[2] < autumn[0]
if not ok:
    print(f"FAIL: the keyboard's background is {plum} with Plum and {autumn} with Autumn")
sys.exit(0 if ok else 1)
PY

for name in gallery gallery-catalogue preview-pine preview-plum preview-plum-selected plum-in-use keyboard-plum \
  reuse-before reuse-after reuse-autumn ocean-preview ocean-downloading-25 ocean-downloading-50 \
  ocean-downloading-75 ocean-installed section-inserted contrast-failed autumn-selected autumn-in-use \
  keyboard-autumn; do
  file=$pictures/themes-$name.png
  [ "$(head -c 8 "$file" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG picture $file"
done
[ "$(md5sum "$pictures"/themes-ocean-downloading-{25,50,75}.png 2>/dev/null | cut -d' ' -f1 | sort -u | wc -l)" = 3 ] ||
  fail "the mid-download pictures do not differ"

if [ "$failures" -gt 0 ]; then
  echo "--- transcript"
  cat "$transcript"
  exit 1
fi
echo "theme store run: every check passed"
