#!/usr/bin/env python3
"""Draws the art of the timed offers into QuorelleLoveStoriesSprites/Offers/: for each offer
kind with art its banner, its wide-screen banner background and emblem, its pop-up emblem,
name ribbon and close button, each in the kind's own hue with its own emblem; and the two
sliced buy buttons in the interface kit's style. Needs only the Python standard library."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_images  # noqa: E402
import generate_theme  # noqa: E402
from generate_images import hexc, render, rounded_box  # noqa: E402

BASE = os.path.join(generate_images.OUT, "Offers")
GOLD = "#C9A55C"


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def out(*parts):
    path = os.path.join(BASE, *parts[:-1])
    os.makedirs(path, exist_ok=True)
    generate_images.OUT = path
    return parts[-1]


def seg(u, v, ax, ay, bx, by):
    px, py, dx, dy = u - ax, v - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - t * dx, py - t * dy)


# Emblems: shade(u, v) over a square, u and v in -0.5..0.5 with v up.
def gift(c):
    def f(u, v):
        if abs(u) < 0.05 and -0.38 < v < 0.12 or abs(v + 0.1) < 0.04 and abs(u) < 0.32 and v < 0.12:
            return hexc(GOLD)
        if rounded_box(u, v, 0, -0.13, 0.3, 0.25, 0.04) <= 0:
            return hexc(c)
        if rounded_box(u, v, 0, 0.16, 0.34, 0.06, 0.03) <= 0:
            return hexc(c)
        for s in (-1, 1):
            if abs(math.hypot(u - s * 0.1, v - 0.3) - 0.07) < 0.03:
                return hexc(GOLD)
        return None
    return f


def star(c, points=5, inner=0.45, r0=0.42):
    def f(u, v):
        r, a = math.hypot(u, v), math.atan2(v, u) - math.pi / 2
        k = (a % (2 * math.pi / points)) / (2 * math.pi / points)
        edge = r0 * (inner + (1 - inner) * abs(1 - 2 * k))
        if r <= edge:
            return mix(hexc("#FFFFFF"), hexc(c), min(1, 0.35 + r / r0))
        return None
    return f


def horn(c):
    def f(u, v):
        # a curved horn: a ring arc thickening toward its open end, with fruit spilling out
        r, a = math.hypot(u + 0.05, v + 0.05), math.atan2(v + 0.05, u + 0.05)
        t = (a + math.pi) / (1.5 * math.pi)
        if 0 <= t <= 1 and abs(r - 0.25) < 0.03 + 0.12 * t:
            return mix(hexc(c), hexc(GOLD), 0.3 * math.sin(r * 60) ** 2)
        for cx, cy, col in ((0.28, 0.2, "#E8587F"), (0.2, 0.33, "#F2B84B"), (0.36, 0.34, "#5FAE6B")):
            if math.hypot(u - cx, v - cy) < 0.07:
                return hexc(col)
        return None
    return f


def smile(c):
    def f(u, v):
        r = math.hypot(u, v)
        if r > 0.4:
            return None
        if math.hypot(u - 0.13, v - 0.1) < 0.05 or math.hypot(u + 0.13, v - 0.1) < 0.05:
            return hexc("#2A2238")
        if abs(math.hypot(u, v - 0.05) - 0.22) < 0.03 and v < -0.02:
            return hexc("#2A2238")
        return mix(hexc("#FFE08A"), hexc(c), r / 0.4 * 0.5)
    return f


def clover(c):
    def f(u, v):
        if seg(u, v, 0, 0, 0.12, -0.4) < 0.03:
            return hexc("#3E7F46")
        for cx, cy in ((0.14, 0.14), (-0.14, 0.14), (0.14, -0.14), (-0.14, -0.14)):
            if math.hypot(u - cx, v - cy) < 0.15:
                return mix(hexc(c), hexc("#FFFFFF"), 0.25 * max(0, 1 - math.hypot(u - cx, v - cy) / 0.15))
        return None
    return f


def mountains(c):
    def f(u, v):
        if math.hypot(u - 0.25, v - 0.25) < 0.1:
            return hexc("#F2B84B")
        for cx, h, w in ((-0.12, 0.32, 0.3), (0.18, 0.22, 0.26)):
            top = -0.35 + h - abs(u - cx) * h / w
            if v < top and v > -0.38:
                return hexc("#F6E7C1") if v > top - 0.08 and abs(u - cx) < w * 0.3 else hexc(c)
        if -0.45 < v < -0.35 and abs(u) < 0.42:
            return hexc(GOLD)
        return None
    return f


def infinity(c):
    def f(u, v):
        for s in (-1, 1):
            if abs(math.hypot(u - s * 0.17, v) - 0.15) < 0.045:
                return mix(hexc(c), hexc("#FFFFFF"), 0.3 if v > 0 else 0)
        return None
    return f


def ticket(c):
    def f(u, v):
        if rounded_box(u, v, 0, 0, 0.4, 0.24, 0.05) > 0:
            return None
        if math.hypot(abs(u) - 0.4, v) < 0.09:
            return None
        if abs(u - 0.16) < 0.012 and int((v + 1) * 30) % 2 == 0:
            return hexc("#FFFFFF", 0.8)
        s = star("#FFFFFF", r0=0.13)(u + 0.08, v)
        return s or hexc(c)
    return f


def keyhole(c):
    def f(u, v):
        r = math.hypot(u, v)
        if r > 0.4:
            return None
        if math.hypot(u, v - 0.07) < 0.09 or (abs(u) < 0.03 + (0.07 - v) * 0.2 and -0.2 < v < 0.07):
            return hexc("#16122A")
        if r > 0.34:
            return hexc(GOLD)
        return mix(hexc(c), hexc("#16122A"), r)
    return f


def clock(c):
    def f(u, v):
        r = math.hypot(u, v)
        if r > 0.4:
            return None
        if r > 0.35:
            return hexc(GOLD)
        if seg(u, v, 0, 0, 0, 0.24) < 0.025 or seg(u, v, 0, 0, 0.16, -0.08) < 0.03:
            return hexc("#2A2238")
        a = math.atan2(v, u)
        if r > 0.28 and abs((a / (math.pi / 6)) - round(a / (math.pi / 6))) < 0.1:
            return hexc("#2A2238")
        return mix(hexc("#FFF5DD"), hexc(c), r)
    return f


def moon(c):
    def f(u, v):
        if math.hypot(u + 0.05, v) < 0.32 and math.hypot(u - 0.1, v + 0.08) > 0.26:
            return mix(hexc("#FFF0C2"), hexc(c), 0.3)
        for cx, cy, s in ((0.25, 0.25, 0.08), (0.3, -0.1, 0.05), (0.05, 0.38, 0.04)):
            got = star("#FFF0C2", r0=s)(u - cx, v - cy)
            if got:
                return got
        return None
    return f


def gem(c):
    def f(u, v):
        if v > 0.12 and v < 0.3 and abs(u) < 0.2 + (0.3 - v) * 0.8:
            return mix(hexc(c), hexc("#FFFFFF"), 0.45 if (u * 5) % 1 > 0.5 else 0.2)
        if -0.4 < v <= 0.12 and abs(u) < (v + 0.4) / 0.52 * 0.36:
            return mix(hexc(c), hexc("#16122A"), 0.25 if u > 0 else 0)
        return None
    return f


def heart(c):
    def f(u, v):
        x, y = u * 2.4, (v + 0.06) * 2.4
        q = x * x + y * y - 0.55
        if q * q * q - x * x * y * y * y <= 0:
            return mix(hexc(c), hexc("#FFFFFF"), 0.35 * max(0, y))
        return None
    return f


KINDS = {
    "FirstEntry": ("#7A5CE8", gift),
    "FirstPurchase": ("#E8587F", star),
    "Horn": ("#D98A3A", horn),
    "Smile": ("#3E8FE0", smile),
    "LuckyDay": ("#5FAE6B", clover),
    "AdventureRoad": ("#4F7FA8", mountains),
    "UnlimitedChoice": ("#B45CD6", infinity),
    "HappyTickets": ("#F2B84B", ticket),
    "SecretOffer": ("#8E3B5F", keyhole),
    "HappyHours": ("#E07A3E", clock),
    "EndlessJourney": ("#3A4FA8", moon),
    "FabulousChance": ("#3BB2B0", gem),
    "WelcomeBack": ("#E8587F", heart),
}


def panel(hue, w, h, radius, border=0.012, dark=0.72):
    top = mix(hexc(hue), hexc("#16122A"), dark - 0.2)
    bottom = mix(hexc(hue), hexc("#0E0B1C"), dark + 0.1)
    ar = w / h

    def f(x, y):
        d = rounded_box(x * ar, y, ar / 2, 0.5, ar / 2 - 0.01, 0.49, radius)
        if d > 0:
            return None
        if d > -border * 2.2:
            return hexc(GOLD)
        return mix(top, bottom, y)
    return f


def place(emblem, cx, cy, size, ar):
    """The emblem drawn in a square of `size` (of the height) centred at (cx, cy)."""
    def f(x, y):
        u, v = (x - cx) * ar / size, (cy - y) / size
        if abs(u) > 0.5 or abs(v) > 0.5:
            return None
        return emblem(u, v)
    return f


def over(*layers):
    """The layers composited, the first on top."""
    def f(x, y):
        acc = None
        for layer in reversed(layers):
            c = layer(x, y)
            if not c:
                continue
            if acc is None:
                acc = c
                continue
            a = c[3] + acc[3] * (1 - c[3])
            if a <= 0:
                continue
            acc = tuple((c[i] * c[3] + acc[i] * acc[3] * (1 - c[3])) / a for i in range(3)) + (a,)
        return acc
    return f


def glow(hue, strength=0.5):
    def f(u, v):
        r = math.hypot(u, v)
        return hexc(hue, strength * (1 - r / 0.5) ** 2) if r < 0.5 else None
    return f


def buttons():
    """The kit's framed button (gradient, gold border, slice 34) in green and blue."""
    generate_theme.OUT = BASE
    os.makedirs(BASE, exist_ok=True)
    for name, top, bottom in (("buttonGreen", "#76C382", "#3E8A4B"), ("buttonBlue", "#6FA3EC", "#2F5BA8")):
        generate_theme.render(name, 96, 96, generate_theme.framed(96, 96, 26, top, bottom), [34, 34, 34, 34])


def main():
    generate_images.SS = 2
    buttons()
    only = set(sys.argv[1:])
    for kind, (hue, make) in KINDS.items():
        if only and kind not in only:
            continue
        emblem = make(hue)
        ar = 640 / 210
        render(out(kind, "banner"), 640, 210,
               over(place(emblem, 0.17, 0.42, 0.7, ar), place(glow(hue), 0.17, 0.42, 1.0, ar), panel(hue, 640, 210, 0.16)))
        render(out(kind, "bannerBG"), 520, 230, panel(hue, 520, 230, 0.16, dark=0.6))
        render(out(kind, "bannerPerson"), 220, 200, place(emblem, 0.5, 0.5, 0.95, 220 / 200))
        render(out(kind, "popUp"), 420, 420, over(emblem_scaled(emblem), emblem_scaled(glow(hue, 0.6), 1.0)))
        render(out(kind, "name"), 760, 150, ribbon(hue))
        render(out(kind, "exit"), 110, 110, close(hue))


def emblem_scaled(emblem, size=0.8):
    def f(x, y):
        return emblem((x - 0.5) / size, (0.5 - y) / size)
    return f


def ribbon(hue):
    ar = 760 / 150

    def f(x, y):
        u = x * ar
        notch = 0.5 - abs(y - 0.5)
        if u < notch * 0.6 or u > ar - notch * 0.6:
            return None
        d = rounded_box(u, y, ar / 2, 0.5, ar / 2 - 0.16, 0.46, 0.1)
        if d <= 0:
            return hexc(GOLD) if d > -0.05 else mix(hexc(hue), hexc("#16122A"), 0.15 + 0.3 * y)
        return mix(hexc(hue), hexc("#0E0B1C"), 0.45) if 0.12 < y < 0.88 else None
    return f


def close(hue):
    def f(x, y):
        u, v = x - 0.5, y - 0.5
        r = math.hypot(u, v)
        if r > 0.47:
            return None
        if r > 0.41:
            return hexc(GOLD)
        if min(seg(u, v, -0.16, -0.16, 0.16, 0.16), seg(u, v, -0.16, 0.16, 0.16, -0.16)) < 0.05:
            return hexc("#F6E7C1")
        return mix(hexc(hue), hexc("#16122A"), 0.35)
    return f


if __name__ == "__main__":
    main()
