#!/usr/bin/env python3
"""Draws the keyboard's own template images as PNG files in Resources/: the emoji board's category
icons ("emoji-category-*@2x.png") and the punctuation key's face ("punctuation-button@2x.png").

The keyboard shows them as templates in its buttons' tint, so only their shapes count: they are
drawn in black on a transparent canvas, with the shape helpers of make-theme-images.py.
    python3 scripts/make-template-images.py [OUTPUT_DIR]
"""
import importlib.util
import math
import os
import sys

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("theme_images", os.path.join(_here, "make-theme-images.py"))
t = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(t)

INK = (0, 0, 0, 1)
SIZE = 24


def recent():
    ring = t.ellipse_ring(12, 12, 8.5, 8.5, 1.6)
    hands = t.union([t.segment(12, 12, 12, 6.5, 1.6), t.segment(12, 12, 16, 14, 1.6)])
    return [(ring, INK), (hands, INK)]


def people():
    ring = t.ellipse_ring(12, 12, 8.5, 8.5, 1.6)
    eyes = t.union([t.rounded_rect(8.4, 8.3, 10.2, 10.7, 0.9), t.rounded_rect(13.8, 8.3, 15.6, 10.7, 0.9)])
    smile = t.arc(12, 12.2, 4.6, 200, 340, 1.5)
    return [(ring, INK), (eyes, INK), (smile, INK)]


def nature():
    petals = []
    for k in range(5):
        angle = math.radians(90 + 72 * k)
        cx, cy = 12 + 5 * math.cos(angle), 11 - 5 * math.sin(angle)
        petals.append(t.ellipse_ring(cx, cy, 2.6, 2.6, 1.4))
    centre = t.rounded_rect(10.4, 9.4, 13.6, 12.6, 1.6)
    stem = t.segment(12, 16.5, 12, 22, 1.5)
    return [(t.union(petals), INK), (centre, INK), (stem, INK)]


def things():
    bulb = t.ellipse_ring(12, 9.5, 6, 6, 1.6)
    base = t.union([t.segment(9.5, 17, 14.5, 17, 1.6), t.segment(10, 20, 14, 20, 1.6),
                    t.segment(9.7, 14.5, 9.7, 17, 1.4), t.segment(14.3, 14.5, 14.3, 17, 1.4)])
    return [(bulb, INK), (base, INK)]


def travel():
    body = t.polyline([(3.5, 16.5), (3.5, 12), (6.5, 11), (8.5, 6.5), (15.5, 6.5), (17.5, 11), (20.5, 12),
                       (20.5, 16.5)], 1.6, closed=True)
    wheels = t.union([t.ellipse_ring(7.5, 17, 2, 2, 1.5), t.ellipse_ring(16.5, 17, 2, 2, 1.5)])
    window = t.segment(6.8, 11, 17.2, 11, 1.2)
    return [(body, INK), (wheels, INK), (window, INK)]


def misc():
    sharp = t.union([t.segment(9.5, 4.5, 8, 19.5, 1.6), t.segment(15.5, 4.5, 14, 19.5, 1.6),
                     t.segment(5, 9.5, 19, 9.5, 1.6), t.segment(4.5, 14.5, 18.5, 14.5, 1.6)])
    return [(sharp, INK)]


def dot(cx, cy, r):
    return t.rounded_rect(cx - r, cy - r, cx + r, cy + r, r)


def punctuation():
    # The period the key types, large, under the marks its long press offers: , ? !
    period = dot(12, 17.5, 2.1)
    comma = t.union([dot(6, 10.5, 1.1), t.segment(6.8, 10.8, 5.6, 13.1, 1.0)])
    question = t.union([t.arc(12, 5.9, 1.9, 160, -70, 1.1), t.segment(12.6, 7.7, 12, 8.9, 1.1), dot(12, 10.8, 0.75)])
    exclamation = t.union([t.segment(18, 3.8, 18, 8.7, 1.2), dot(18, 10.8, 0.75)])
    return [(period, INK), (comma, INK), (question, INK), (exclamation, INK)]


ICONS = {
    "emoji-category-recent": recent,
    "emoji-category-people": people,
    "emoji-category-nature": nature,
    "emoji-category-things": things,
    "emoji-category-travel": travel,
    "emoji-category-misc": misc,
    "punctuation-button": punctuation,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(_here, "..", "Resources")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        t.render(os.path.join(out, name + "@2x.png"), SIZE, SIZE, draw())
        print("wrote", name + "@2x.png")


if __name__ == "__main__":
    main()
