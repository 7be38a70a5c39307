#!/usr/bin/env python3
"""Draws the dates menu's two picture folders. DatesMenu/Store/: the six currency packs
("ruby.1" to "ruby.6", a growing heap of faceted gems) and the ribbons named after their
colours ("Blue", "Pink", "Red"). DatesMenu/GirlsAndBG/: one night-scene backdrop per date
story ("Dates_Heidi_2" ...), each in its own hue. Run from anywhere; needs only the Python
standard library (and generate_carousel_images beside it)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_carousel_images import (HERE, Scene, cover, mix, render_banner, rounded_box,  # noqa: E402
                                      tower, trees)
from generate_images import hexc, write_png  # noqa: E402


def gem_distance(x, y, cx, cy, r):
    """Signed distance to a cut gem: a flat table on top, a point below."""
    u, v = (x - cx) / r, (y - cy) / r
    crown = max(abs(u) - 1.0 + max(0.0, -v) * 0.8, -v - 0.55)
    pavilion = abs(u) * 0.9 + v - 1.0
    return max(crown, pavilion, -v - 0.55) * r


def gem_colour(x, y, cx, cy, r, hue):
    u, v = (x - cx) / r, (y - cy) / r
    base = hexc(hue)
    if v < 0:  # crown facets catch the light
        t = 0.45 + 0.35 * (1 if (u + v * 0.6) > 0 else 0.4)
    else:
        t = 0.15 + 0.25 * (1 if u > 0 else 0.5) * (1 - v)
    c = mix(base, hexc("#FFE3EC"), t * 0.6)
    if abs(u) < 0.12 and -0.5 < v < -0.1:
        c = mix(c, hexc("#FFFFFF"), 0.55)
    return c


def render(path, w, h, shade):
    px = [0] * (w * h * 4)
    for j in range(h):
        for i in range(w):
            c = shade(i + 0.5, j + 0.5)
            if c and c[3] > 0:
                o = (j * w + i) * 4
                px[o:o + 4] = [round(c[0] * 255), round(c[1] * 255), round(c[2] * 255), round(c[3] * 255)]
    os.makedirs(os.path.join(HERE, os.path.dirname(path)), exist_ok=True)
    write_png(os.path.join(HERE, path + ".png"), w, h, px)


def gem_heap(count, size=256):
    # Gems from the back row to the front, so later ones are drawn over earlier ones.
    spots = [(0.5, 0.5, 0.3), (0.34, 0.58, 0.22), (0.66, 0.58, 0.22), (0.5, 0.66, 0.24),
             (0.24, 0.7, 0.17), (0.76, 0.7, 0.17)]
    chosen = sorted(spots[:count], key=lambda s: s[1])

    def shade(x, y):
        out = None
        glow = math.hypot(x - size / 2, y - size * 0.58) / (size * 0.5)
        if glow < 1:
            out = hexc("#E8587F", 0.22 * (1 - glow) ** 2)
        for sx, sy, sr in chosen:
            cx, cy, r = sx * size, sy * size, sr * size
            d = gem_distance(x, y, cx, cy, r)
            a = cover(d)
            if a > 0:
                c = gem_colour(x, y, cx, cy, r, "#D93A66")
                c = mix(c, hexc("#7A1533"), (1 - cover(d + 3)) * 0.6)  # a darker rim
                c = c[:3] + (a,)
                out = c if out is None or a >= 1 else mix(out, c, a)[:3] + (max(out[3], a),)
        return out
    return shade


def ribbon(colour, w=320, h=84):
    base, dark = hexc(colour), mix(hexc(colour), hexc("#0E0B1C"), 0.35)

    def shade(x, y):
        notch = h / 2 - abs(y - h / 2)
        d = max(rounded_box(x, y, 2, 4, w - 2, h - 4, 6), -(x - notch * 0.5 - 2), x - (w - 2 - notch * 0.5))
        a = cover(d)
        if a <= 0:
            return None
        c = mix(base, dark, (y / h) * 0.6)
        c = mix(hexc("#C9A55C"), c, cover(d + 2.5))
        return c[:3] + (a,)
    return shade


DATES = [
    ("Dates_Heidi", "#2A1238", "#9A4A6E", (0.8, 0.3, 0.14), tower(0.15, 0.04, 0.36)),
    ("Dates_Rose", "#2C0F22", "#B0485E", (0.25, 0.28, 0.12), None),
    ("Dates_Akemi", "#101A36", "#3E5C8E", (0.7, 0.24, 0.11), trees(8, 2)),
    ("Dates_Jackie", "#1C1030", "#6A3C86", (0.4, 0.26, 0.1), tower(0.78, 0.05, 0.3)),
    ("Dates_Fahriya", "#2E1A12", "#A0643A", (0.6, 0.3, 0.13), None),
    ("Dates_Stella", "#0C1830", "#2E6A80", (0.2, 0.22, 0.1), trees(11, 7)),
    ("Dates_Colombina", "#26102C", "#7E3C7A", (0.85, 0.25, 0.12), tower(0.3, 0.05, 0.42)),
    ("Dates_Tina", "#141632", "#545A9C", (0.5, 0.22, 0.12), trees(6, 9)),
]

if __name__ == "__main__":
    for n in range(1, 7):
        render("DatesMenu/Store/ruby.%d" % n, 256, 256, gem_heap(n))
    for name, colour in (("Blue", "#4A78C8"), ("Pink", "#E8587F"), ("Red", "#C8403A")):
        render("DatesMenu/Store/" + name, 320, 84, ribbon(colour))
    W, H = 1000, 380
    for k, (name, top, bottom, moon, silhouette) in enumerate(DATES):
        hills = [(mix(hexc(top), hexc(bottom), 0.5), 0.74, 0.08, 1.1 + k * 0.2, k * 0.7),
                 (top, 0.86, 0.05, 2.3 + k * 0.1, k * 1.3)]
        hills = [("#%02X%02X%02X" % tuple(round(c * 255) for c in h[0][:3]) if isinstance(h[0], tuple) else h[0],)
                 + h[1:] for h in hills]
        render_banner("DatesMenu/GirlsAndBG/%s_2" % name, W, H, Scene(W, H, 40 + k, top, bottom, moon, hills, silhouette))
