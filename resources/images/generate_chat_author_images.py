#!/usr/bin/env python3
"""Draws the pictures of the chat mode's author screens into QuorelleLoveStoriesSprites/Chat/:
the flags of the story languages (flag_en, flag_ru: rounded, with a thin gold rim), the
poster placeholder of a new story (poster: a quill over a night gradient in a dashed gold
frame), the plus and more icons, the white status dot that a chapter row tints, and the
gold ring of a selected genre chip (chip_selected, nine-sliced). Needs only the Python standard library."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_images  # noqa: E402
from generate_images import hexc, render, rounded_box  # noqa: E402

generate_images.OUT = os.path.join(generate_images.OUT, "Chat")
os.makedirs(generate_images.OUT, exist_ok=True)

GOLD = hexc("#C9A55C")
CREAM = hexc("#F6E7C1")


def flag(stripes_of):
    def shade(x, y):
        d = rounded_box(x, y * 0.667, 0.5, 0.333, 0.5, 0.333, 0.08)
        if d > 0:
            return None
        if d > -0.025:
            return GOLD
        return stripes_of(x, y)
    return shade


def russian(x, y):
    return hexc("#F4F4F4") if y < 1 / 3 else hexc("#1C3F94") if y < 2 / 3 else hexc("#C8202F")


def english(x, y):
    # a blue field with a white and red cross and saltire
    u, v = (x - 0.5) * 1.5, y - 0.5
    blue, white, red = hexc("#1E3A7B"), hexc("#F4F4F4"), hexc("#C8202F")
    if abs(u) < 0.07 or abs(v) < 0.1:
        return red
    if abs(u) < 0.14 or abs(v) < 0.18:
        return white
    if abs(abs(u) - abs(v) * 1.5) < 0.06:
        return red if (u > 0) == (v < 0) else white
    if abs(abs(u) - abs(v) * 1.5) < 0.12:
        return white
    return blue


def poster(x, y):
    top, low = hexc("#2E2948"), hexc("#16122A")
    c = tuple(top[k] * (1 - y) + low[k] * y for k in range(3)) + (1.0,)
    # dashed gold frame
    d = rounded_box(x, y * 1.667, 0.5, 0.833, 0.44, 0.78, 0.05)
    if -0.012 < d < 0.0 and int((x + y * 1.667) * 28) % 2 == 0:
        return GOLD
    # a quill, drawn as a slanted leaf with its shaft
    u, v = x - 0.5, (y - 0.46) * 1.667
    a = math.radians(35)
    p, q = u * math.cos(a) - v * math.sin(a), u * math.sin(a) + v * math.cos(a)
    if abs(q) < 0.3 and abs(p) < 0.09 * math.cos(q / 0.3 * math.pi / 2):
        return CREAM if abs(p) > 0.008 else GOLD
    if 0.3 <= q < 0.42 and abs(p) < 0.01:
        return GOLD
    return c


def plus(x, y):
    u, v = abs(x - 0.5), abs(y - 0.5)
    if (u < 0.07 and v < 0.36) or (v < 0.07 and u < 0.36):
        return CREAM
    return None


def more(x, y):
    for cx in (0.2, 0.5, 0.8):
        if math.hypot(x - cx, y - 0.5) < 0.1:
            return CREAM
    return None


def dot(x, y):
    return hexc("#FFFFFF") if math.hypot(x - 0.5, y - 0.5) < 0.46 else None


def ring(x, y):
    d = rounded_box(x, y, 0.5, 0.5, 0.5, 0.5, 0.3)
    return GOLD if -0.06 < d <= 0 else None


if __name__ == "__main__":
    render("flag_en", 96, 64, flag(english))
    render("flag_ru", 96, 64, flag(russian))
    render("poster", 240, 400, poster)
    render("icon_plus", 64, 64, plus)
    render("icon_more", 64, 64, more)
    render("status_dot", 40, 40, dot)
    render("chip_selected", 96, 96, ring)
    with open(os.path.join(generate_images.OUT, "chip_selected.atlas.json"), "w") as f:
        json.dump({"border": [32, 32, 32, 32]}, f)
