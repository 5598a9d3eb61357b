#!/usr/bin/env bash
# The main job: sets up (scripts/setup.sh), then builds the English language data from the
# pinned public word lists and corpora with the engine's own writers and prints its summary.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
scripts/setup.sh release
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/release/tools/wordloom-build/wordloom-build en --out "$out/en"
