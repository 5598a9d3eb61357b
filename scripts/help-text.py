#!/usr/bin/env python3
"""Writes the running text of the GNOME desktop help of one language as plain text files, one
for each help page, for wordloom-build's --text: the paragraphs (<p>) of each Mallard page,
one paragraph a line with a blank line between, so that no sentence runs across two of them.

Left out: paragraphs left untranslated (the same as in the original page, in ORIGINAL_DIR), the
pages' metadata (<info>: credits, names, addresses, links), and inside a paragraph
what is not prose: commands, file names, keys, typed input and program output. The text of
interface labels (<gui>) stays, since it is in the language.

  scripts/help-text.py HELP_DIR ORIGINAL_DIR OUT_DIR
  (HELP_DIR: .../share/help/<lang>/gnome-help; ORIGINAL_DIR: .../share/help/C/gnome-help)
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

MALLARD = "{http://projectmallard.org/1.0/}"
# Elements whose text is not the language's prose.
SKIPPED = {"info", "code", "cmd", "file", "sys", "input", "output", "screen", "key", "keyseq", "var", "media"}


def local_name(tag):
    return tag[len(MALLARD):] if isinstance(tag, str) and tag.startswith(MALLARD) else tag


def prose(element):
    """The element's text without the subtrees of SKIPPED elements (their tails kept)."""
    parts = [element.text or ""]
    for child in element:
        if local_name(child.tag) not in SKIPPED:
            parts.append(prose(child))
        parts.append(child.tail or "")
    return "".join(parts)


def paragraphs(page):
    root = ET.parse(page).getroot()
    found = []

    def walk(element):
        name = local_name(element.tag)
        if name in SKIPPED:
            return
        if name == "p":
            text = re.sub(r"\s+", " ", prose(element)).strip()
            if text:
                found.append(text)
            return
        for child in element:
            walk(child)

    walk(root)
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, original, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    pages = sorted(source.glob("*.page"))
    if not pages:
        sys.exit(f"help-text: no *.page files in {source}")
    out.mkdir(parents=True, exist_ok=True)
    for page in pages:
        try:
            text = paragraphs(page)
            english = original / page.name
            untranslated = set(paragraphs(english)) if english.exists() else set()
        except ET.ParseError as error:
            sys.exit(f"help-text: {page}: {error}")
        text = [p for p in text if p not in untranslated]
        (out / (page.stem + ".txt")).write_text("\n\n".join(text) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
