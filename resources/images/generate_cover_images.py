#!/usr/bin/env python3
"""Draws the pictures of the home's covers and book preview (cover backings and masks, sliced
and in the interface kit's look; reading-state badges; fold arrows) as small antialiased
PNGs next to the other interface pictures in QuorelleLoveStoriesSprites/. Needs only the
Python standard library."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_theme  # noqa: E402
from generate_images import OUT, hexc, render, rounded_box  # noqa: E402


def backing(aspect):
    """A white card with a soft shadow, `aspect` = height / width."""
    def shade(x, y):
        yy = y * aspect
        d = rounded_box(x, yy, 0.5, aspect / 2, 0.46, aspect / 2 - 0.04, 0.06)
        if d <= 0:
            return hexc("#FFFFFF")
        if d < 0.04:
            return (0.1, 0.08, 0.16, 0.28 * (1 - d / 0.04))
        return None
    return shade


def mask(aspect):
    def shade(x, y):
        yy = y * aspect
        return hexc("#FFFFFF") if rounded_box(x, yy, 0.5, aspect / 2, 0.5, aspect / 2, 0.06) <= 0 else None
    return shade


def badge(color, glyph):
    """A round badge: the state's colour inside a gold rim, a cream glyph."""
    def shade(x, y):
        u, v = x - 0.5, y - 0.5
        r = math.hypot(u, v)
        if r > 0.47:
            return None
        if r > 0.42:
            return hexc(generate_theme.GOLD)
        return hexc(generate_theme.CREAM) if glyph(u, v) else hexc(color)
    return shade


def check(u, v):
    # two strokes: down-right then up-right
    def seg(ax, ay, bx, by):
        px, py = u - ax, v - ay
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - t * dx, py - t * dy)
    return min(seg(-0.2, 0.0, -0.05, 0.15), seg(-0.05, 0.15, 0.22, -0.15)) < 0.05


def clock(u, v):
    r = math.hypot(u, v)
    if 0.24 < r < 0.3:
        return True
    hand = (abs(u) < 0.03 and -0.2 < v < 0.02) or (abs(v) < 0.03 and -0.02 < u < 0.14)
    return hand


def pause(u, v):
    return abs(v) < 0.18 and (abs(u - 0.09) < 0.05 or abs(u + 0.09) < 0.05)


def arrow(up):
    def shade(x, y):
        v = (0.5 - y) if up else (y - 0.5)
        u = x - 0.5
        # a chevron
        d = abs(v + 0.1 - (0.3 - abs(u)) * 0.9) if abs(u) < 0.36 else 1
        return hexc("#FFFFFF") if d < 0.07 else None
    return shade


def sliced(name, size, radius, slice_, **panel):
    """A nine-sliced rounded panel of the interface kit, written beside these pictures."""
    generate_theme.OUT = OUT
    generate_theme.render(name, size, size, generate_theme.framed(size, size, radius, **panel), slice_)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    # The card behind a cover: a dark panel with the gold border; the mask the picture sits in.
    sliced("substrate_cover", 96, 28, [36, 36, 36, 36], top="#2E2948", bottom="#1B1631")
    sliced("cover_mask", 96, 22, [30, 30, 30, 30], top="#16122A", bottom="#16122A", edge=None)
    sliced("substrate_cover_dating", 96, 28, [36, 36, 36, 36], top="#2E2948", bottom="#1B1631")
    sliced("cover_dating_mask", 96, 22, [30, 30, 30, 30], top="#16122A", bottom="#16122A", edge=None)
    render("finishedState", 96, 96, badge("#5FAE6B", check))
    render("comingSoon", 96, 96, badge("#D4922A", clock))
    render("pauseState", 96, 96, badge("#5C4B93", pause))
    render("arrow_up", 96, 96, arrow(True))
    render("arrow_down", 96, 96, arrow(False))
