#!/usr/bin/env bash
# Types held-out phrases of each language pack through orvala-sim, on the language's own 2-D
# layout, and prints the share of words written as intended (the top-1 word the keyboard writes,
# after autocorrection) at each noise level. Each run installs the pack from its archive in
# build/store into a fresh simulated device, so nothing learned carries over between runs.
#   bench/measure-packs.sh [CODE...]   default: every pack in build/store/languages
# Phrases: 25 of the pack's eval-phrases.txt (5 to 16 words), spread evenly over the file (a
# pack's phrases come from its text sources in order), the same every run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
sim=build/release/tools/orvala-sim/orvala-sim
noises=(0.2 0.4)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

codes=("$@")
if [ ${#codes[@]} -eq 0 ]; then
  for zip in build/store/languages/*.zip; do codes+=("$(basename "$zip" .zip)"); done
fi

for code in "${codes[@]}"; do
  phrases="$work/$code.txt"
  awk 'NF >= 5 && NF <= 16 { kept[n++] = $0 }
       END { step = n >= 50 ? int(n / 25) : 1; for (i = 0; i < n && i / step < 25; i += step) print kept[i] }' \
    "build/packs/$code/eval-phrases.txt" >"$phrases"
  line="$code"
  for noise in "${noises[@]}"; do
    root="$work/root-$code-$noise"
    packs="$root/AppGroups/group.com.orvala.OrvalaKeyboard/LanguagePacks/$code"
    mkdir -p "$packs"
    (cd "$packs" && unzip -q "$here/build/store/languages/$code.zip")
    result=$(ORVALA_ROOT="$root" "$sim" --language "$code" --noise "$noise" --seed 1 <"$phrases" 2>&1 | tail -1)
    line+="  noise $noise: ${result#words as intended: }"
  done
  echo "$line"
done
