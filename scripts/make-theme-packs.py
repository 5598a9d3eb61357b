#!/usr/bin/env python3
"""Draws Orvala's theme packs and writes them in the two places they live:

  the four built-in packs, folders the app copies into the shared container on first start:
      python3 scripts/make-theme-packs.py --builtin Resources/ThemePacks
  the theme store's packs, which the gallery lists and installs:
      python3 scripts/make-theme-packs.py --store build/store/themes
    IAPProductList_v1.json     the catalogue: pack ID -> {"tag", "themes": [{"name", "fullName",
                               "thumbnailImage", "previewImage"}]}
    ThemePackDetails_v1.json   pack ID -> {"title", "description", "contentVersion", "href",
                               "hash" (the archive's SHA-256)}
    packs/<ID>.zip             the pack folder's files at the archive's top level
    thumbnails/<ID>/<theme>.png, previews/<ID>/<theme>.png

A pack folder holds "ThemePack.plist" (the pack's "title", "description", "productID" (the
folder's name), "contentVersion", "tag", and one dictionary of theme values per theme, keyed by
its name) and the pictures its themes name. A theme sets colours and images of the keyboard; what
it leaves out comes from the keyboard's default theme. Pack pictures are read at one pixel per
point, so they are drawn at that scale.

The shapes and the PNG writer are those of scripts/make-theme-images.py (standard library only).
Archives are written with fixed time stamps, so the same packs give the same bytes and hashes.
"""
import argparse
import hashlib
import importlib.util
import json
import os
import plistlib
import shutil
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("theme_images", os.path.join(HERE, "make-theme-images.py"))
img = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(img)
colour = img.colour


def palette(background, key, shadow, highlighted, pale, pale_highlighted, ink, accent, tint):
    return {
        "background": background, "key": key, "keyShadow": shadow, "keyHighlighted": highlighted,
        "pale": pale, "paleHighlighted": pale_highlighted, "ink": ink, "accent": accent, "tint": tint,
    }


# A theme: its name, the name shown, its palette, and how its background is drawn (None: plain).
def theme(name, full_name, p, flag=None):
    return {"name": name, "fullName": full_name, "palette": p, "flag": flag}


LIGHT = palette("D1D4D9", "FFFFFF", "898A8D", "BCC0C6", "ADB3BC", "FFFFFF", "1C1C1E", "2F7CF6", "light")
DARK = palette("232326", "58585C", "0E0E0F", "7A7A80", "3A3A3D", "58585C", "F2F2F7", "0A84FF", "dark")

BUILT_IN = [
    {"id": "com.feldane.Orvala.Default", "title": "Orvala", "tag": 1,
     "description": "The keyboard's own look, in light and dark.",
     "themes": [theme("Light", "Light", LIGHT), theme("Dark", "Dark", DARK)]},
    {"id": "com.feldane.Orvala.StockColours", "title": "Colours", "tag": 2,
     "description": "Soft colours for every day.",
     "themes": [theme("Sky", "Sky", palette("B9D7F0", "F4FAFF", "7C9BB5", "CFE3F5", "8FB6D8", "F4FAFF", "0F2A40",
                                            "1F6FB8", "light")),
                theme("Mint", "Mint", palette("BFE5D2", "F3FFF8", "7FA893", "D3EFE1", "93CBB0", "F3FFF8", "0E3324",
                                              "1E8A5A", "light"))]},
    {"id": "com.feldane.Orvala.DarkColours", "title": "Dark Colours", "tag": 3,
     "description": "Deep colours that are easy on the eyes at night.",
     "themes": [theme("Plum", "Plum", palette("2A1B2E", "553A5C", "120A14", "76547F", "3D2843", "553A5C", "F6ECF8",
                                              "C77DDB", "dark")),
                theme("Pine", "Pine", palette("14261E", "2F5242", "07110C", "41705A", "20382D", "2F5242", "E8F5EE",
                                              "5FCB95", "dark"))]},
    {"id": "com.feldane.Orvala.Flags", "title": "Stripes", "tag": 4,
     "description": "Bands of colour behind the keys.",
     "themes": [theme("Tricolour", "Tricolour", palette("FFFFFF", "FFFFFF", "6E6E6E", "DDDDDD", "E4E4E4", "FFFFFF",
                                                        "111111", "D7263D", "light"),
                      flag=("vertical", ["1B4F9C", "F5F5F5", "D7263D"])),
                theme("Nordic", "Nordic", palette("2E5EAA", "FFFFFF", "1A2F55", "DCE6F5", "C9D6EA", "FFFFFF",
                                                  "0E1B33", "F2C84B", "light"),
                      flag=("cross", ["2E5EAA", "F2C84B"]))]},
]

STORE = [
    {"id": "com.orvala.themes.HighContrast", "title": "High Contrast", "tag": 5,
     "description": "Black and white keys with the strongest contrast.", "contentVersion": "1.0.0",
     "themes": [theme("HighContrastDark", "High Contrast Dark",
                      palette("000000", "262626", "FFFFFF", "595959", "404040", "262626", "FFFFFF", "FFD60A", "dark")),
                theme("HighContrastLight", "High Contrast Light",
                      palette("A6A6A6", "FFFFFF", "000000", "D9D9D9", "E6E6E6", "FFFFFF", "000000", "0040DD",
                              "light"))]},
    {"id": "com.orvala.themes.Ocean", "title": "Ocean", "tag": 6,
     "description": "Blues of the open sea.", "contentVersion": "1.1.0",
     "themes": [theme("Ocean", "Ocean", palette("0B3D5C", "1F6A8F", "041A28", "3A8DB5", "155272", "1F6A8F",
                                                "E6F6FF", "5CD2F0", "dark"))]},
    {"id": "com.orvala.themes.Autumn", "title": "Autumn", "tag": 7,
     "description": "Warm leaves and amber light.", "contentVersion": "1.0.0",
     "themes": [theme("Autumn", "Autumn", palette("F1D9B5", "FFF6E8", "A8875E", "F7E2C2", "E0B982", "FFF6E8",
                                                  "4A2A0A", "C4541B", "light"))]},
]


def background_picture(p, flag, width=60, height=40):
    layers = [(img.rounded_rect(0, 0, width, height, 0), colour(p["background"]))]
    if flag and flag[0] == "vertical":
        band = width / len(flag[1])
        for i, c in enumerate(flag[1]):
            layers.append((img.rounded_rect(i * band, 0, (i + 1) * band, height, 0), colour(c)))
    elif flag and flag[0] == "cross":
        field, cross = flag[1]
        layers.append((img.rounded_rect(0, 0, width, height, 0), colour(field)))
        layers.append((img.rounded_rect(width * 0.3, 0, width * 0.42, height, 0), colour(cross)))
        layers.append((img.rounded_rect(0, height * 0.42, width, height * 0.58, 0), colour(cross)))
    return width, height, layers


def with_background(picture, background_layers):
    width, height, layers = picture
    return width, height, background_layers + layers[1:]


def theme_pictures(t):
    """(file stem, theme key or None, drawing) for every picture of a theme."""
    p = t["palette"]
    c = {k: colour(v) for k, v in p.items() if k != "tint"}
    keys = (c["key"][0], c["key"][1], c["key"][2], 0.55) if t["flag"] else c["key"]
    pictures = [
        ("Background", "backgroundImage", background_picture(p, t["flag"])),
        ("Key", "keyboardButtonImage", img.key_button(keys, c["keyShadow"])),
        ("KeyHighlighted", "keyboardHighlightedButtonImage", img.key_button(c["keyHighlighted"], c["keyShadow"])),
        ("KeyPale", "keyboardButtonImagePale", img.key_button(c["pale"], c["keyShadow"])),
        ("KeyPaleHighlighted", "keyboardHighlightedButtonImagePale",
         img.key_button(c["paleHighlighted"], c["keyShadow"])),
        ("Backspace", "backspaceNormal", img.backspace(c["ink"])),
        ("Return", "returnNormal", img.return_arrow(c["ink"])),
        ("Globe", "globeThick", img.globe(c["ink"])),
        ("ShiftNormal", "shiftNormal", img.shift(c["ink"], "normal")),
        ("ShiftOn", "shiftOn", img.shift(c["ink"], "on")),
        ("ShiftLock", "shiftLock", img.shift(c["ink"], "lock")),
        ("Undo", "undo", img.undo(c["ink"])),
    ]
    for stem, key, (w, h) in (("Thumbnail", "thumbnailImage", (120, 80)), ("Preview", "previewImage", (320, 200))):
        picture = img.keyboard_picture(w, h, c["background"], keys, c["pale"], stem == "Preview")
        if t["flag"]:
            picture = with_background(picture, background_picture(p, t["flag"], w, h)[2])
        pictures.append((stem, key, picture))
    return pictures


def theme_values(t, files):
    p = t["palette"]
    hexes = {k: "#" + v for k, v in p.items() if k != "tint"}
    values = {
        "fullName": t["fullName"],
        "preferredContentTint": p["tint"],
        "keyTextColour": hexes["ink"],
        "candidateNormalTextColour": hexes["ink"],
        "candidateNormalBackgroundColour": hexes["background"] + ":0",
        "candidateHighlightedTextColour": hexes["key"],
        "candidateHighlightedBackgroundColour": hexes["accent"],
        "candidateFadedTextColour": hexes["ink"] + ":0.55",
        "candidateFadedBackgroundColour": hexes["background"] + ":0",
        "candidateOriginalEntryTextColour": hexes["ink"],
        "candidateOriginalEntryBackgroundColour": hexes["key"] + ":0.6",
        "secondaryButtonColour": hexes["pale"],
        "secondaryButtonTintColour": hexes["ink"],
        "secondaryButtonNormalTitleColour": hexes["ink"],
        "menuColourNormal": hexes["key"],
        "menuColourHighlighted": hexes["accent"],
        "menuFontColourNormal": hexes["ink"],
        "menuFontColourHighlighted": hexes["key"],
    }
    values.update(files)
    return values


def write_pack(pack, folder):
    """Draws the pack into `folder` (replaced); gives {theme name: {thumbnail, preview file}}."""
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    img.SCALE = 1
    description = {
        "title": pack["title"], "description": pack["description"], "productID": pack["id"],
        "contentVersion": pack.get("contentVersion", "1.0.0"), "tag": pack["tag"],
    }
    pictures = {}
    for t in pack["themes"]:
        files = {}
        for stem, key, (w, h, layers) in theme_pictures(t):
            name = t["name"] + "-" + stem + ".png"
            caps = img.KEY_BUTTON_CAP_INSETS if key and key.startswith("keyboard") else None
            img.render(os.path.join(folder, name), w, h, layers, caps)
            files[key] = name
        description[t["name"]] = theme_values(t, files)
        pictures[t["name"]] = files
    with open(os.path.join(folder, "ThemePack.plist"), "wb") as f:
        plistlib.dump(description, f, fmt=plistlib.FMT_XML, sort_keys=True)
    return pictures


def write_archive(folder, archive):
    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(os.listdir(folder)):
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read())
    os.replace(partial, archive)
    with open(archive, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def write_json(path, value):
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False, sort_keys=True)
        f.write("\n")
    os.replace(partial, path)


def make_builtin(out):
    os.makedirs(out, exist_ok=True)
    for pack in BUILT_IN:
        write_pack(pack, os.path.join(out, pack["id"]))
        print("make-theme-packs: built-in", pack["id"])


def make_store(out, work):
    catalogue, details = {}, {}
    for sub in ("packs", "thumbnails", "previews"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    for pack in STORE:
        folder = os.path.join(work, pack["id"])
        pictures = write_pack(pack, folder)
        href = "packs/" + pack["id"] + ".zip"
        digest = write_archive(folder, os.path.join(out, href))
        entries = []
        for t in pack["themes"]:
            files = pictures[t["name"]]
            thumb = "thumbnails/" + pack["id"] + "/" + t["name"] + ".png"
            preview = "previews/" + pack["id"] + "/" + t["name"] + ".png"
            for relative, name in ((thumb, files["thumbnailImage"]), (preview, files["previewImage"])):
                os.makedirs(os.path.dirname(os.path.join(out, relative)), exist_ok=True)
                shutil.copyfile(os.path.join(folder, name), os.path.join(out, relative))
            entries.append({"name": t["name"], "fullName": t["fullName"], "thumbnailImage": thumb,
                            "previewImage": preview})
        catalogue[pack["id"]] = {"tag": pack["tag"], "themes": entries}
        details[pack["id"]] = {"title": pack["title"], "description": pack["description"],
                               "contentVersion": pack["contentVersion"], "href": href, "hash": digest}
        print("make-theme-packs: store", pack["id"], digest)
    write_json(os.path.join(out, "IAPProductList_v1.json"), catalogue)
    write_json(os.path.join(out, "ThemePackDetails_v1.json"), details)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--builtin", help="folder for the built-in packs (Resources/ThemePacks)")
    parser.add_argument("--store", help="the theme store's folder (build/store/themes)")
    parser.add_argument("--work", default=os.path.join(HERE, "..", "build", "theme-packs"),
                        help="where the store's pack folders are drawn before they are archived")
    args = parser.parse_args()
    if not args.builtin and not args.store:
        parser.error("give --builtin FOLDER, --store FOLDER or both")
    if args.builtin:
        make_builtin(args.builtin)
    if args.store:
        make_store(args.store, args.work)


if __name__ == "__main__":
    sys.exit(main())
