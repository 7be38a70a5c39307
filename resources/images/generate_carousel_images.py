#!/usr/bin/env python3
"""Draws the banner carousel's four plates and its page dot into Carousel/: painted night scenes (sky
gradient, moon with its glow, stars, layered hills, a silhouette), each with its own hue and
composition, darkened at the bottom for the title and framed by a thin warm-gold border with
rounded corners. Edges are antialiased from signed distances, so one sample per pixel
stays crisp. Run from anywhere; needs only the Python standard library."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_images import hexc, write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
GOLD = hexc("#C9A55C")


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def cover(d):
    """Coverage of a pixel whose centre is at signed distance d (pixels, negative inside)."""
    return max(0.0, min(1.0, 0.5 - d))


def rounded_box(x, y, x0, y0, x1, y1, r):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


class Scene:
    """A night scene of one hue; colour(x, y) in pixels, y down."""

    def __init__(self, w, h, seed, top, bottom, moon, hills, silhouette):
        self.w, self.h = w, h
        self.top, self.bottom = hexc(top), hexc(bottom)
        self.moon = moon  # (x share, y share, radius share of h)
        self.hills = hills  # [(colour, base share, amplitude share, frequency, phase)]
        self.silhouette = silhouette
        rnd = random.Random(seed)
        self.stars = [(rnd.random() * w, rnd.random() * h * 0.6, 0.6 + rnd.random() * 1.6) for _ in range(int(w * h / 2600))]
        self.star_grid = {}
        for sx, sy, sr in self.stars:
            cells = {(int(sx + ox) // 16, int(sy + oy) // 16) for ox in (-3, 3) for oy in (-3, 3)}
            for cell in cells:
                self.star_grid.setdefault(cell, []).append((sx, sy, sr))

    def sky(self, x, y):
        c = mix(self.top, self.bottom, y / self.h)
        mx, my, mr = self.moon[0] * self.w, self.moon[1] * self.h, self.moon[2] * self.h
        d = math.hypot(x - mx, y - my)
        glow = max(0.0, 1 - (d - mr) / (mr * 3.2)) ** 2 * 0.55 if d > mr else 0.0
        c = mix(c, hexc("#F6E7C1"), glow)
        for sx, sy, sr in self.star_grid.get((int(x) // 16, int(y) // 16), ()):
            a = cover(math.hypot(x - sx, y - sy) - sr) * 0.85
            if a > 0:
                c = mix(c, hexc("#FFF6DC"), a)
        moon_a = cover(d - mr)
        if moon_a > 0:
            crater = 0.06 if math.hypot(x - mx + mr * 0.3, y - my - mr * 0.2) < mr * 0.22 else 0.0
            c = mix(c, mix(hexc("#FBF1D2"), hexc("#D8C79A"), crater + (y - my + mr) / (2 * mr) * 0.25), moon_a)
        return c

    def colour(self, x, y):
        c = self.sky(x, y)
        for colour, base, amp, freq, phase in self.hills:
            top = self.h * base - self.h * amp * (0.6 * math.sin(x / self.w * freq * 6.283 + phase)
                                                  + 0.4 * math.sin(x / self.w * freq * 15.7 + phase * 2.1))
            a = cover(top - y)
            if a > 0:
                c = mix(c, mix(hexc(colour), hexc("#0E0B1C"), (y - top) / self.h * 0.8), a)
        if self.silhouette:
            a = self.silhouette(self, x, y)
            if a > 0:
                c = mix(c, hexc("#0E0B1C"), a)
        return c


def tower(cx_share, width_share, height_share):
    def shade(scene, x, y):
        cx, w = cx_share * scene.w, width_share * scene.w
        ground = scene.h * 0.86
        top = ground - height_share * scene.h
        body = max(abs(x - cx) - w / 2, top - y, y - ground)
        roof_tip = top - w * 0.9
        t = (y - roof_tip) / (top - roof_tip) if top != roof_tip else 0
        roof = max(abs(x - cx) - w * 0.62 * max(0.0, min(1.0, t)), roof_tip - y, y - top) if 0 <= t <= 1.01 else 1
        window = max(abs(x - cx) - w * 0.12, abs(y - (top + (ground - top) * 0.3)) - w * 0.2)
        a = max(cover(body), cover(roof))
        return a * (0.25 if window < 0 else 1.0)
    return shade


def trees(count, seed):
    rnd = random.Random(seed)
    spots = [(rnd.random(), 0.1 + rnd.random() * 0.12) for _ in range(count)]

    def shade(scene, x, y):
        best = 0.0
        for sx, hs in spots:
            cx, hgt = sx * scene.w, hs * scene.h
            base = scene.h * 0.9
            t = (base - y) / hgt
            if 0 <= t <= 1:
                best = max(best, cover(abs(x - cx) - hgt * 0.32 * (1 - t)))
        return best
    return shade


def render_banner(name, w, h, scene, radius=28, border=3, margin=0):
    """`margin`: clear pixels left and right, the gap between neighbouring plates."""
    px = [0] * (w * h * 4)
    for j in range(h):
        yc = j + 0.5
        for i in range(w):
            xc = i + 0.5
            d = rounded_box(xc, yc, margin, 0, w - margin, h, radius)
            a = cover(d)
            if a <= 0:
                continue
            c = scene.colour(xc, yc)
            # Darker towards the bottom, where the plate's title sits.
            shade = max(0.0, (yc / h - 0.55) / 0.45)
            c = mix(c, hexc("#0E0B1C"), shade * 0.7)
            edge = cover(d + border)
            c = mix(GOLD, c, edge)
            o = (j * w + i) * 4
            px[o:o + 4] = [round(c[0] * 255), round(c[1] * 255), round(c[2] * 255), round(a * 255)]
    os.makedirs(os.path.join(HERE, os.path.dirname(name)), exist_ok=True)
    write_png(os.path.join(HERE, name + ".png"), w, h, px)


def render_dot(name, size=32):
    """A white disc, tinted on the template for the page dots."""
    px = [0] * (size * size * 4)
    r = size / 2
    for j in range(size):
        for i in range(size):
            a = cover(math.hypot(i + 0.5 - r, j + 0.5 - r) - (r - 1))
            o = (j * size + i) * 4
            px[o:o + 4] = [255, 255, 255, round(a * 255)]
    write_png(os.path.join(HERE, name + ".png"), size, size, px)


BANNERS = [
    ("#1B1440", "#5A2E6E", (0.78, 0.26, 0.11),
     [("#2E2252", 0.72, 0.08, 1.2, 0.3), ("#1A1433", 0.84, 0.06, 2.1, 1.7)], tower(0.22, 0.05, 0.34)),
    ("#0F1F3A", "#2F5C74", (0.2, 0.22, 0.09),
     [("#17324A", 0.7, 0.1, 0.9, 2.2), ("#0E2233", 0.86, 0.05, 2.6, 0.4)], trees(9, 4)),
    ("#2A0F2E", "#8A3A4E", (0.5, 0.3, 0.13),
     [("#3B1835", 0.76, 0.07, 1.6, 1.1), ("#220E24", 0.88, 0.05, 3.1, 2.9)], None),
    ("#101530", "#3D3A78", (0.85, 0.2, 0.08),
     [("#23224A", 0.66, 0.12, 0.7, 0.9), ("#161733", 0.82, 0.07, 1.9, 2.5)], tower(0.64, 0.04, 0.4)),
]

if __name__ == "__main__":
    render_dot("Carousel/dot")
    W, H = 960, 540
    for k, (top, bottom, moon, hills, silhouette) in enumerate(BANNERS):
        render_banner("Carousel/banner_%d" % (k + 1), W, H, Scene(W, H, 11 + k, top, bottom, moon, hills, silhouette),
                      margin=18)
