#!/usr/bin/env python3
"""Draws the pictures of the social windows (the window panel with its gold border, the
buttons, the code entry, the photo frames and ribbon, the stars of the review, the default
avatar, the spinner) as small antialiased PNGs in QuorelleLoveStoriesSprites/Social/, with
the slice borders of the stretchable ones beside them. Needs only the Python standard
library."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_images  # noqa: E402
from generate_images import hexc, render, rounded_box  # noqa: E402

generate_images.OUT = os.path.join(generate_images.OUT, "Social")
os.makedirs(generate_images.OUT, exist_ok=True)

GOLD = "#C9A55C"


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(4))


def box(size, radius, top, bottom, edge, width):
    """A rounded box of `size` pixels, filled with a vertical gradient, with an edge line."""
    r, w = radius / size, width / size

    def shade(x, y):
        d = rounded_box(x, y, 0.5, 0.5, 0.5 - 1 / size, 0.5 - 1 / size, r)
        if d > 0:
            return None
        if edge and d > -w:
            return hexc(edge)
        return mix(hexc(top), hexc(bottom), y)
    return shade


def sliced(name, size, radius, top, bottom, edge=None, width=3):
    render(name, size, size, box(size, radius, top, bottom, edge, width))
    b = radius + 4
    with open(os.path.join(generate_images.OUT, name + ".atlas.json"), "w") as f:
        json.dump({"sprites": [{"name": name, "x": 0, "y": 0, "w": size, "h": size, "border": [b, b, b, b]}]}, f)
        f.write("\n")


def ring(x, y):
    u, v = x - 0.5, y - 0.5
    r = math.hypot(u, v)
    if 0.4 <= r <= 0.48:
        return hexc(GOLD)
    return None


def avatar(x, y):
    # a head and shoulders in cream on the raised panel colour, inside a disc
    u, v = x - 0.5, y - 0.5
    if math.hypot(u, v) > 0.5:
        return None
    if math.hypot(u, v + 0.1) < 0.17 or (v > 0.16 and math.hypot(u, v - 0.5) < 0.33):
        return hexc("#BFB3D6")
    return hexc("#2E2948")


def ribbon(x, y):
    # a gold band with swallow-tailed ends
    if 0.2 < y < 0.8:
        notch = abs(y - 0.5) * 0.3
        if notch < x < 1 - notch:
            return mix(hexc("#E7C77E"), hexc(GOLD), y)
    return None


def star(color, ring_only=False):
    def shade(x, y):
        u, v = x - 0.5, 0.52 - y
        r, a = math.hypot(u, v), math.atan2(v, u) - math.pi / 2
        k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
        edge = 0.47 * (0.45 + 0.55 * abs(1 - 2 * k))
        if r > edge:
            return None
        if ring_only and r < edge - 0.07:
            return hexc("#2E2948")
        return hexc(color)
    return shade


def spinner(x, y):
    u, v = x - 0.5, y - 0.5
    r = math.hypot(u, v)
    if not 0.3 <= r <= 0.46:
        return None
    a = (math.atan2(v, u) + math.pi) / (2 * math.pi)
    return hexc(GOLD, 0.15 + 0.85 * a)


if __name__ == "__main__":
    sliced("social_panel", 96, 26, "#2E2948", "#211C36", GOLD, 3)
    sliced("social_button", 96, 24, "#E07A96", "#B8456A", GOLD, 3)
    sliced("social_button_quiet", 96, 24, "#3A345A", "#2A2544", GOLD, 2)
    sliced("social_field", 96, 20, "#16122A", "#1B1633", "#BFB3D6", 2)
    sliced("social_row", 96, 20, "#2E2948", "#29243F")
    render("social_frame", 160, 160, ring)
    render("social_avatar", 160, 160, avatar)
    render("social_ribbon", 192, 64, ribbon)
    render("social_star_on", 96, 96, star("#F2B84B"))
    render("social_star_off", 96, 96, star("#6B6480", True))
    render("social_spinner", 96, 96, spinner)
