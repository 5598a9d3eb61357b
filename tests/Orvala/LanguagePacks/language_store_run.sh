#!/usr/bin/env bash
# The language screens' scripted run (docs/app/scripts/languages.sh) against the loopback store,
# checked: the index listed with installed and available sections, German's progress at each of
# the store's pauses, the layouts chosen, both packs typed in by orvala-sim in its own process,
# German uninstalled from the lists, the keyboard's settings and the keyboard. Pictures go to
# BUILD/pictures/languages-run.
#   tests/Orvala/LanguagePacks/language_store_run.sh BUILD
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:?usage: language_store_run.sh BUILD}" && pwd)
pictures=$build/pictures/languages-run
rm -rf "$pictures"
transcript=$(mktemp /tmp/orvala-language-run.XXXXXX)
trap 'rm -f "$transcript"' EXIT

if ! ORVALA_PICTURES=$pictures "$here/docs/app/scripts/languages.sh" "$build" >"$transcript" 2>&1; then
  cat "$transcript"
  echo "FAIL: the run did not finish"
  exit 1
fi

failures=0
# The part of the transcript from the line "=== PART" to the next "=== " line.
part() { awk -v name="=== $1" '$0 == name { on = 1; next } /^=== / { on = 0 } on' "$transcript"; }
# The greps read all their input (no -q): one that stopped at the first match would break the
# writer's pipe, and under pipefail a found line would count as missing.
expect() {  # PART, a fixed line the part holds, what it shows
  if ! part "$1" | grep -xF -- "$2" >/dev/null; then
    echo "FAIL: $3: no line '$2' in '$1'"
    failures=$((failures + 1))
  fi
}

install=languages-install
expect $install '  row "English" "QWERTY" "Enabled"' "English alone under Installed"
for name in Deutsch Français Español Italiano; do
  expect $install "  row \"$name\" \"Tap to install\"" "the index's $name under Available"
done
for percent in 25 50 75; do
  expect $install "  row \"Deutsch\" \"Downloading\" [progress $percent%]" "German's pie chart at $percent%"
done
expect $install '  row "Deutsch" "QWERTZ" "Enabled"' "German installed with its own layout"
expect $install '  row "Deutsch" "Installed"' "German marked installed under Available"
expect $install '  row "Deutsch" "QWERTY" "Enabled"' "German's chosen layout"
expect $install '  row "Français" "AZERTY" "Enabled"' "French installed with its layout"
expect $install '  switch on' "the preferences' switch"
expect "the keyboard's language settings" 'de: enabled True, layout qwerty' "German's preferences for the keyboard"
expect "the keyboard's language settings" 'fr: enabled True, layout azerty' "French's preferences for the keyboard"
if ! part "the keyboard's language settings" | grep -E '^enabled languages: en,(de,fr|fr,de)$' >/dev/null; then
  echo "FAIL: the enabled-languages setting does not list en, de and fr"
  failures=$((failures + 1))
fi

# orvala-sim, in its own process, on the layout chosen in the app for each language.
sim_de="orvala-sim --language de --type hallo wie geht es dir --noise 0.3 --seed 1 --screenshot $pictures/languages-keyboard-de.png"
sim_fr="orvala-sim --language fr --type bonjour comment allez vous --noise 0.3 --seed 1 --screenshot $pictures/languages-keyboard-fr.png"
if ! part "$sim_de" | grep '^text: "Hallo ' >/dev/null; then
  echo "FAIL: orvala-sim did not type German"
  failures=$((failures + 1))
fi
if ! part "$sim_de" | grep '^orvala-sim: de (qwerty), ' >/dev/null; then
  echo "FAIL: the keyboard does not use German's chosen layout (QWERTY)"
  failures=$((failures + 1))
fi
if ! part "$sim_fr" | grep '^text: "Bonjour ' >/dev/null; then
  echo "FAIL: orvala-sim did not type French"
  failures=$((failures + 1))
fi
if ! part "$sim_fr" | grep '^orvala-sim: fr (azerty), ' >/dev/null; then
  echo "FAIL: the keyboard does not use French's layout (AZERTY)"
  failures=$((failures + 1))
fi

expect languages-uninstall '  button "Uninstall"' "the installed row's swipe action"
# The screen right after the action's tap.
uninstalled=$(part languages-uninstall | awk '$0 == "> tap \"Uninstall\"" { on = 1; next } /^> / { on = 0 } on')
if ! grep -qxF '  row "Deutsch" "Tap to install"' <<<"$uninstalled" ||
  grep -qF 'row "Deutsch" "QWERTY"' <<<"$uninstalled" || ! grep -qxF '  row "Français" "AZERTY" "Enabled"' <<<"$uninstalled"; then
  echo "FAIL: after the uninstall German is not back under Available alone, with French still installed"
  failures=$((failures + 1))
fi
if ! part "orvala-sim --language de --type hallo" | grep "the language 'de' is not installed" >/dev/null; then
  echo "FAIL: the keyboard still finds German after its uninstall"
  failures=$((failures + 1))
fi
if ! grep -qE '^enabled languages: en,fr$' "$transcript"; then
  echo "FAIL: the enabled-languages setting still lists German"
  failures=$((failures + 1))
fi
if grep -E '^orvala-store: GET ' "$transcript" | grep -vE '^orvala-store: GET /(index-3\.json|languages/(de|fr)\.zip) 200$' >/dev/null; then
  echo "FAIL: the store answered another request"
  failures=$((failures + 1))
fi

# A picture of every screen; the three mid-download ones differ.
for name in store downloading-25 downloading-50 downloading-75 installed preferences-de preferences-de-qwerty \
  preferences-fr two-installed keyboard-de keyboard-fr uninstall-action uninstalled; do
  file=$pictures/languages-$name.png
  if [ "$(head -c 8 "$file" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
    echo "FAIL: no PNG picture $file"
    failures=$((failures + 1))
  fi
done
distinct=$(cat "$pictures"/languages-downloading-{25,50,75}.png 2>/dev/null | wc -c)
if [ "$(md5sum "$pictures"/languages-downloading-{25,50,75}.png 2>/dev/null | cut -d' ' -f1 | sort -u | wc -l)" != 3 ] ||
  [ "$distinct" = 0 ]; then
  echo "FAIL: the mid-download pictures do not differ"
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "--- transcript"
  cat "$transcript"
  exit 1
fi
echo "language store run: every check passed"
