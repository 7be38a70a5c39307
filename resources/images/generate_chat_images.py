#!/usr/bin/env python3
"""Draws the chat library's pictures the backend stand-in serves: the genre headings'
banners (GenreHeaders/<genre>.png: a dark band in the genre's hue, its motif at the right,
so the heading's light text reads on it) and each story's small poster
(Data/Stories/<id>/small_poster.png: a scene of the story). Run from anywhere; writes into
content/chat/."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHAT = os.path.join(HERE, "..", "..", "content", "chat")
sys.path.insert(0, HERE)
import generate_images as gi  # noqa: E402

gi.SS = 2


def mix(a, b, t):
    return tuple(a[k] * (1 - t) + b[k] * t for k in range(3)) + (1.0,)


def heart_at(u, v, r):
    x, y = u / r, -v / r + 0.15
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def star_at(u, v, r):
    a = math.atan2(v, u)
    return math.hypot(u, v) < r * (0.45 + 0.55 * (0.5 + 0.5 * math.cos(5 * (a + math.pi / 2)))) ** 2


def banner(hue, motif):
    w, h = 1080, 110
    deep, dark, gold = gi.hexc(hue), gi.hexc("#1B1530"), gi.hexc("#C9A55C")

    def shade(x, y):
        px, py = x * w, y * h
        if py > h - 3:
            return gold
        c = mix(mix(deep, dark, 0.35), dark, min(1.0, x * 1.3))
        # the motif, faint, in a row at the right end
        for i, (cx, cy, r) in enumerate(((900, 40, 20), (970, 70, 14), (1030, 36, 17), (840, 78, 11))):
            if motif(px - cx, py - cy, r):
                return mix(c, gi.hexc("#F6E7C1"), 0.28 - 0.04 * i)
        return c
    return w, h, shade


def lighthouse():
    w, h = 300, 440
    sky_top, sky_low, sea = gi.hexc("#2B2150"), gi.hexc("#E07A5F"), gi.hexc("#1D3557")

    def shade(x, y):
        px, py = x * w, y * h
        horizon = 300
        if py < horizon:
            c = mix(sky_top, sky_low, (py / horizon) ** 1.6)
            # the beam from the lamp
            dx, dy = px - 190, py - 118
            if dx < 0 and abs(dy) < -dx * 0.22 + 4:
                c = mix(c, gi.hexc("#FFE9A8"), 0.45)
        else:
            t = (py - horizon) / (h - horizon)
            c = mix(gi.hexc("#3D5A80"), sea, t)
            if int(py) % 14 < 2 and (int(px / 9) + int(py / 14)) % 3:
                c = mix(c, gi.hexc("#E07A5F"), 0.35)
        # the rock and the tower
        if py > 270 and abs(px - 190) < 55 - (300 - py) * 1.2:
            c = gi.hexc("#2A2438")
        if 130 < py <= 285 and abs(px - 190) < 14 + (py - 130) * 0.06:
            band = int((py - 130) / 26) % 2
            c = gi.hexc("#F1FAEE") if band == 0 else gi.hexc("#C0392B")
        if 100 < py <= 130 and abs(px - 190) < 12:
            c = gi.hexc("#FFE9A8")
        if 90 < py <= 100 and abs(px - 190) < 17:
            c = gi.hexc("#2A2438")
        return c
    return w, h, shade


def missing_key():
    w, h = 300, 440
    top, low, gold = gi.hexc("#14213D"), gi.hexc("#0B0F1F"), gi.hexc("#E0A526")

    def shade(x, y):
        px, py = x * w, y * h
        c = mix(top, low, y)
        glow = max(0.0, 1 - math.hypot(px - 150, py - 200) / 170)
        c = mix(c, gi.hexc("#3A4A7A"), glow * glow)
        u, v = px - 150, py - 200
        ring = math.hypot(u, v + 70)
        if 22 < ring < 40:
            return gold
        if abs(u) < 8 and -32 < v < 110:
            return gold
        if (20 < v < 34 or 58 < v < 72) and 0 < u < 32:
            return gold
        # a keyhole far below, half seen
        if math.hypot(u, v - 170) < 14 or (abs(u) < 7 and 170 < v < 210):
            return gi.hexc("#05070F")
        return c
    return w, h, shade


def dragon_delivery():
    w, h = 300, 440
    top, low = gi.hexc("#1B4332"), gi.hexc("#95D5B2")

    def shade(x, y):
        px, py = x * w, y * h
        c = mix(top, low, y ** 1.3)
        if math.hypot(px - 225, py - 80) < 30:
            c = gi.hexc("#FFF3B0")
        # mountains
        ridge = 330 + 40 * math.sin(px / 37) + 22 * math.sin(px / 13 + 1)
        if py > ridge:
            c = mix(gi.hexc("#2D6A4F"), gi.hexc("#081C15"), min(1.0, (py - ridge) / 80))
        # the parcel on its wings
        u, v = px - 140, py - 210
        if abs(u) < 42 and abs(v) < 32:
            c = gi.hexc("#B5835A") if abs(u) > 5 and abs(v) > 5 else gi.hexc("#E9C46A")
        for side in (-1, 1):
            wu, wv = (u - side * 70) / 46, (v + 18) / 20
            if wu * wu + wv * wv < 1 and v < 0:
                c = gi.hexc("#D8F3DC")
        return c
    return w, h, shade


def write(rel, picture):
    w, h, shade = picture
    gi.OUT = os.path.join(CHAT, os.path.dirname(rel))
    os.makedirs(gi.OUT, exist_ok=True)
    gi.render(os.path.splitext(os.path.basename(rel))[0], w, h, shade)


if __name__ == "__main__":
    write("GenreHeaders/romance.png", banner("#7A2145", heart_at))
    write("GenreHeaders/mystery.png", banner("#2F3E6B", star_at))
    write("GenreHeaders/fantasy.png", banner("#1F5C45", star_at))
    write("Data/Stories/1/small_poster.png", lighthouse())
    write("Data/Stories/2/small_poster.png", missing_key())
    write("Data/Stories/3/small_poster.png", dragon_delivery())
