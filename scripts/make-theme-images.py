#!/usr/bin/env python3
"""Draws the images of the built-in themes (Resources/Themes.plist) as PNG files in Resources/.

Only the Python standard library is used (zlib and struct write the PNGs), so the images can be
remade anywhere:  python3 scripts/make-theme-images.py [OUTPUT_DIR]

Every image is drawn at 2x (file name "<name>@2x.png"): shapes are described in points, sampled
4x4 per pixel for smooth edges, and composited in order over a transparent canvas. The key images
stretch to any key's size: their files carry cap insets (a "capInsets" text chunk, "top left bottom
right" in points) that keep the rounded corners and the shadow at their size.
"""
import math
import os
import struct
import sys
import zlib

SCALE = 2
SAMPLES = 4


def write_png(path, width, height, rgba_rows, cap_insets=None):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    if cap_insets:
        png += chunk(b"tEXt", b"capInsets\x00" + " ".join("%g" % v for v in cap_insets).encode("ascii"))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


# ---- shapes: each is (inside(x, y) in points, bounding box (x0, y0, x1, y1))

def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside, (x0, y0, x1, y1)


def segment(ax, ay, bx, by, width):
    half = width / 2

    def inside(x, y):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        t = 0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half)


def polyline(points, width, closed=False):
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    return union([segment(a[0], a[1], b[0], b[1], width) for a, b in pairs])


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def ellipse_ring(cx, cy, a, b, width):
    def inside(x, y):
        d = math.sqrt(((x - cx) / a) ** 2 + ((y - cy) / b) ** 2)
        return abs(d - 1) * min(a, b) <= width / 2
    half = width / 2
    return inside, (cx - a - half, cy - b - half, cx + a + half, cy + b + half)


def arc(cx, cy, r, start_degrees, end_degrees, width, steps=24):
    points = []
    for i in range(steps + 1):
        angle = math.radians(start_degrees + (end_degrees - start_degrees) * i / steps)
        points.append((cx + r * math.cos(angle), cy - r * math.sin(angle)))
    return polyline(points, width)


def union(shapes):
    def inside(x, y):
        return any(box[0] <= x <= box[2] and box[1] <= y <= box[3] and test(x, y) for test, box in shapes)
    boxes = [box for _, box in shapes]
    return inside, (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


def clipped(shape, clip):
    test, box = shape
    clip_test, _ = clip
    return (lambda x, y: test(x, y) and clip_test(x, y)), box


def render(path, width_points, height_points, layers, cap_insets=None):
    """layers: list of (shape, rgba) drawn in order; cap_insets: (top, left, bottom, right) in points."""
    w, h = width_points * SCALE, height_points * SCALE
    rows = []
    step = 1 / (SAMPLES * SCALE)
    for py in range(h):
        row = []
        for px in range(w):
            r = g = b = a = 0.0
            for (test, box), (lr, lg, lb, la) in layers:
                x0, y0 = px / SCALE, py / SCALE
                if x0 + 1 / SCALE < box[0] or x0 > box[2] or y0 + 1 / SCALE < box[1] or y0 > box[3]:
                    continue
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if test(x0 + (sx + 0.5) * step, y0 + (sy + 0.5) * step):
                            hits += 1
                if hits == 0:
                    continue
                coverage = la * hits / (SAMPLES * SAMPLES)
                # Straight-alpha "over".
                out_a = coverage + a * (1 - coverage)
                if out_a > 0:
                    r = (lr * coverage + r * a * (1 - coverage)) / out_a
                    g = (lg * coverage + g * a * (1 - coverage)) / out_a
                    b = (lb * coverage + b * a * (1 - coverage)) / out_a
                a = out_a
            row += [round(r * 255), round(g * 255), round(b * 255), round(a * 255)]
        rows.append(row)
    write_png(path, w, h, rows, cap_insets)


# ---- the images

def key_button(face, shadow):
    # Stretchable key: a rounded face with a one-point shadow below it.
    return 20, 22, [(rounded_rect(0, 1, 20, 22, 5), shadow), (rounded_rect(0, 0, 20, 21, 5), face)]


# What a key image keeps at its size when stretched: the corners' radius of 5 points on every side
# and, at the bottom, the shadow's point as well; between them every row and column is the same.
KEY_BUTTON_CAP_INSETS = (6, 6, 7, 6)


def solid(fill):
    return 8, 8, [(rounded_rect(0, 0, 8, 8, 0), fill)]


def backspace(ink):
    outline = polyline([(3, 12), (8.5, 5.5), (21, 5.5), (21, 18.5), (8.5, 18.5)], 1.6, closed=True)
    cross = union([segment(11.5, 9, 17, 15, 1.6), segment(17, 9, 11.5, 15, 1.6)])
    return 24, 24, [(outline, ink), (cross, ink)]


def return_arrow(ink):
    stem = polyline([(19, 5.5), (19, 14), (6, 14)], 1.6)
    head = union([segment(6, 14, 10, 10, 1.6), segment(6, 14, 10, 18, 1.6)])
    return 24, 24, [(stem, ink), (head, ink)]


def globe(ink):
    disc = rounded_rect(3, 3, 21, 21, 9)
    lines = union([
        ellipse_ring(12, 12, 8.5, 8.5, 1.5),
        ellipse_ring(12, 12, 3.8, 8.5, 1.3),
        clipped(segment(3, 12, 21, 12, 1.3), disc),
        clipped(segment(3, 8, 21, 8, 1.1), disc),
        clipped(segment(3, 16, 21, 16, 1.1), disc),
    ])
    return 24, 24, [(lines, ink)]


SHIFT_ARROW = [(12, 3.5), (20.5, 12), (16, 12), (16, 19.5), (8, 19.5), (8, 12), (3.5, 12)]
SHIFT_ARROW_SHORT = [(12, 3), (20.5, 11), (16, 11), (16, 16.5), (8, 16.5), (8, 11), (3.5, 11)]


def shift(ink, state):
    if state == "normal":
        return 24, 24, [(polyline(SHIFT_ARROW, 1.5, closed=True), ink)]
    if state == "on":
        return 24, 24, [(polygon(SHIFT_ARROW), ink)]
    return 24, 24, [(polygon(SHIFT_ARROW_SHORT), ink), (rounded_rect(8, 18.5, 16, 20.5, 0.5), ink)]


def undo(ink):
    curve = arc(13, 14, 6, 190, -60, 1.6)
    head = union([segment(6.9, 13, 3.8, 9.8, 1.6), segment(6.9, 13, 10.4, 10.4, 1.6)])
    return 24, 24, [(curve, ink), (head, ink)]


def keyboard_picture(width, height, background, key, pale, with_candidate_bar):
    layers = [(rounded_rect(0, 0, width, height, 0), background)]
    top = height * 0.2 if with_candidate_bar else height * 0.06
    if with_candidate_bar:
        layers.append((rounded_rect(width * 0.3, height * 0.07, width * 0.7, height * 0.15, 1), key))
    rows = [10, 9, 9]
    row_height = (height - top) / 4.6
    gap = width * 0.012
    key_width = (width - gap * 11) / 10
    for index, count in enumerate(rows):
        y = top + index * row_height * 1.1
        x = (width - (count * key_width + (count - 1) * gap)) / 2
        for k in range(count):
            fill = pale if index == 2 and k in (0, count - 1) else key
            layers.append((rounded_rect(x, y, x + key_width, y + row_height, min(key_width, row_height) * 0.18), fill))
            x += key_width + gap
    y = top + 3 * row_height * 1.1
    layers.append((rounded_rect(gap, y, width * 0.2, y + row_height, key_width * 0.18), pale))
    layers.append((rounded_rect(width * 0.22, y, width * 0.78, y + row_height, key_width * 0.18), key))
    layers.append((rounded_rect(width * 0.8, y, width - gap, y + row_height, key_width * 0.18), pale))
    return width, height, layers


LIGHT = {
    "background": colour("D1D4D9"), "key": colour("FFFFFF"), "keyShadow": colour("898A8D"),
    "keyHighlighted": colour("BCC0C6"), "pale": colour("ADB3BC"), "paleHighlighted": colour("FFFFFF"),
    "ink": colour("1C1C1E"),
}
DARK = {
    "background": colour("232326"), "key": colour("58585C"), "keyShadow": colour("0E0E0F"),
    "keyHighlighted": colour("7A7A80"), "pale": colour("3A3A3D"), "paleHighlighted": colour("58585C"),
    "ink": colour("F2F2F7"),
}


def images():
    for suffix, p in (("", LIGHT), ("Dark", DARK)):
        yield "KeyboardBackground" + suffix, solid(p["background"])
        yield "KeyButton" + suffix, key_button(p["key"], p["keyShadow"])
        yield "KeyButtonHighlighted" + suffix, key_button(p["keyHighlighted"], p["keyShadow"])
        yield "KeyButtonPale" + suffix, key_button(p["pale"], p["keyShadow"])
        yield "KeyButtonPaleHighlighted" + suffix, key_button(p["paleHighlighted"], p["keyShadow"])
        yield "Backspace" + suffix, backspace(p["ink"])
        yield "Return" + suffix, return_arrow(p["ink"])
        yield "Globe" + suffix, globe(p["ink"])
        yield "ShiftNormal" + suffix, shift(p["ink"], "normal")
        yield "ShiftOn" + suffix, shift(p["ink"], "on")
        yield "ShiftLock" + suffix, shift(p["ink"], "lock")
        yield "Undo" + suffix, undo(p["ink"])
        yield "ThemeThumbnail" + suffix, keyboard_picture(60, 40, p["background"], p["key"], p["pale"], False)
        yield "ThemePreview" + suffix, keyboard_picture(160, 100, p["background"], p["key"], p["pale"], True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Resources")
    os.makedirs(out, exist_ok=True)
    for name, (width, height, layers) in images():
        caps = KEY_BUTTON_CAP_INSETS if name.startswith("KeyButton") else None
        render(os.path.join(out, name + "@2x.png"), width, height, layers, caps)
        print("wrote", name + "@2x.png")


if __name__ == "__main__":
    main()
