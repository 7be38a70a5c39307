#!/usr/bin/env python3
"""Draws the pictures of the social windows beside the interface kit (the photo ring, the
VIP ribbon, the stars of the review, the default avatar, the spinner) as small antialiased
PNGs in QuorelleLoveStoriesSprites/Social/. Needs only the Python standard library."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_images  # noqa: E402
from generate_images import hexc, render  # noqa: E402

generate_images.OUT = os.path.join(generate_images.OUT, "Social")
os.makedirs(generate_images.OUT, exist_ok=True)

GOLD = "#C9A55C"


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
            top, bottom = hexc("#E7C77E"), hexc(GOLD)
            return tuple(top[k] + (bottom[k] - top[k]) * y for k in range(4))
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
    render("social_frame", 160, 160, ring)
    render("social_avatar", 160, 160, avatar)
    render("social_ribbon", 192, 64, ribbon)
    render("social_star_on", 96, 96, star("#F2B84B"))
    render("social_star_off", 96, 96, star("#6B6480", True))
    render("social_spinner", 96, 96, spinner)
