#!/usr/bin/env python3
"""Draws the pictures of the rewards screens (slot joker, jackpot badges, calendar day
plates and today markers, the tick, the card tile's lock) as small antialiased PNGs in
QuorelleLoveStoriesSprites/Rewards/. Needs only the Python standard library."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_images  # noqa: E402
import generate_theme  # noqa: E402
from generate_images import hexc, render, rounded_box  # noqa: E402

generate_images.OUT = os.path.join(generate_images.OUT, "Rewards")
os.makedirs(generate_images.OUT, exist_ok=True)


def star(color, points=5, inner=0.45):
    def shade(x, y):
        u, v = x - 0.5, 0.5 - y
        r, a = math.hypot(u, v), math.atan2(v, u) - math.pi / 2
        k = (a % (2 * math.pi / points)) / (2 * math.pi / points)
        edge = 0.46 * (inner + (1 - inner) * abs(1 - 2 * k))
        return hexc(color) if r <= edge else None
    return shade


def joker(x, y):
    # a jester's face: a violet disc with a three-pointed cap
    u, v = x - 0.5, y - 0.5
    if math.hypot(u, v - 0.12) < 0.3:
        if math.hypot(u - 0.11, v - 0.06) < 0.05 or math.hypot(u + 0.11, v - 0.06) < 0.05:
            return hexc("#2B2D42")
        if abs(math.hypot(u, v - 0.1) - 0.16) < 0.025 and v > 0.14:
            return hexc("#2B2D42")
        return hexc("#FFD8A8")
    for cx in (-0.3, 0.0, 0.3):
        if math.hypot(u - cx, v + 0.38) < 0.07:
            return hexc("#F5B83D")
        if v < -0.05 and v > -0.36 and abs(u - cx * (v + 0.05) / -0.31) < 0.11 * (v + 0.05) / -0.31 + 0.02:
            return hexc("#6B5CE8") if cx != 0 else hexc("#E8445A")
    return None


def plate(fill, edge):
    def shade(x, y):
        d = rounded_box(x, y, 0.5, 0.5, 0.48, 0.48, 0.12)
        if d > 0:
            return None
        return hexc(edge) if d > -0.03 else hexc(fill)
    return shade


def stroke(color):
    def shade(x, y):
        d = rounded_box(x, y, 0.5, 0.5, 0.49, 0.49, 0.12)
        return hexc(color) if -0.035 < d <= 0 else None
    return shade


def tick(x, y):
    u, v = x - 0.5, y - 0.5
    if math.hypot(u, v) > 0.47:
        return None

    def seg(ax, ay, bx, by):
        px, py = u - ax, v - ay
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - t * dx, py - t * dy)
    if min(seg(-0.22, 0.0, -0.06, 0.16), seg(-0.06, 0.16, 0.24, -0.16)) < 0.06:
        return hexc(generate_theme.CREAM)
    return hexc("#5FAE6B")


def lock(x, y):
    u, v = x - 0.5, y - 0.5
    if rounded_box(x, y, 0.5, 0.62, 0.3, 0.22, 0.06) <= 0:
        return hexc("#2E2948") if math.hypot(u, v - 0.1) < 0.06 else hexc(generate_theme.GOLD)
    if abs(math.hypot(u, v + 0.02) - 0.19) < 0.05 and v < 0.02:
        return hexc(generate_theme.GOLD)
    return None


if __name__ == "__main__":
    render("slot_joker", 128, 128, joker)
    render("jackpot_badge", 160, 160, star("#F5B83D"))
    render("super_jackpot_badge", 160, 160, star("#E8445A", 8, 0.6))
    # Day plates and today's ring, nine-sliced in the interface kit's look.
    generate_theme.OUT = generate_images.OUT
    theme_render, framed = generate_theme.render, generate_theme.framed
    theme_render("calendar_day", 96, 96, framed(96, 96, 24, "#38325E", "#2A2546", edge="#4A4270", line=2),
                 [32, 32, 32, 32])
    theme_render("calendar_day_last", 96, 96, framed(96, 96, 24, "#5A4A2E", "#3A2F24"), [32, 32, 32, 32])
    theme_render("calendar_today", 96, 96, framed(96, 96, 24, "#000000", "#000000", line=5, gloss=False, fill=False),
                 [32, 32, 32, 32])
    theme_render("calendar_today_last", 96, 96, framed(96, 96, 24, "#000000", "#000000", edge="#E8587F", line=5,
                                                       gloss=False, fill=False), [32, 32, 32, 32])
    render("check_mark", 64, 64, tick)
    render("card_lock", 96, 96, lock)
