#!/usr/bin/env python3
"""Draws one picture per store pack of the sample catalogue into
QuorelleLoveStoriesSprites/UNSENSORED/<market id>.png,
the path a pack tile looks its picture up by: the pack's own hue behind a pile of what it
holds (hearts, tickets, both in a chest, a crown for VIP), the pile growing with the pack.
Needs only the Python standard library."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_images import hexc, write_png  # noqa: E402
from generate_theme import box, mix, supersample  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "QuorelleLoveStoriesSprites", "UNSENSORED")
SIZE = 256
SS = 3

# market id -> (hue of the glow, hearts in the pile, tickets in the pile, chest, crown)
PACKS = {
    "pack.mixed.small": ("#8E5BD6", 2, 1, True, False),
    "pack.mixed.big": ("#D65B9A", 4, 3, True, False),
    "sex_credits.1": ("#E8587F", 1, 0, False, False),
    "sex_credits.2": ("#F07A5B", 3, 0, False, False),
    "sex_credits.ad3": ("#5FAE6B", 1, 0, False, False),
    "tickets.1": ("#F2B84B", 0, 1, False, False),
    "tickets.10": ("#E0913A", 0, 4, False, False),
    "tickets.ad": ("#5FAE6B", 0, 1, False, False),
    "vip.subscription.weekly": ("#C9A55C", 0, 0, False, True),
    "offer.firstentry": ("#5B8ED6", 2, 1, True, False),
    "offer.smile": ("#D6B35B", 2, 1, False, False),
    "offer.horn": ("#B85BD6", 1, 1, False, False),
    "offer.merryxmas": ("#3FA37A", 3, 2, True, False),
}


def heart_d(x, y, cx, cy, s):
    u, v = (x - cx) / s * 1.3, (cy - y) / s * 1.3
    f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
    return f


def ticket_d(x, y, cx, cy, s, angle):
    ca, sa = math.cos(angle), math.sin(angle)
    u, v = (x - cx) * ca + (y - cy) * sa, -(x - cx) * sa + (y - cy) * ca
    d = box(u, v, -s, -s * 0.62, s, s * 0.62, s * 0.16)
    notch = min(math.hypot(u + s, v), math.hypot(u - s, v)) - s * 0.2
    return max(d, -notch), u, v


def picture(hue, hearts, tickets, chest, crown):
    glow = hexc(hue)
    deep = hexc("#16122A")
    items = []  # (kind, cx, cy, size, angle), drawn back to front
    # The pile: a row at the back, a row in front, larger packs piling higher.
    n = hearts + tickets
    for i in range(n):
        row = 0 if i < (n + 1) // 2 else 1
        k = i if row == 0 else i - (n + 1) // 2
        count = (n + 1) // 2 if row == 0 else n - (n + 1) // 2
        cx = SIZE / 2 + (k - (count - 1) / 2) * 62
        cy = SIZE * (0.5 if row == 0 else 0.64) + (8 if chest else 0)
        kind = "heart" if i % 2 == 0 and hearts > (i + 1) // 2 or tickets == 0 else "ticket"
        items.append((kind, cx, cy, 40 if n > 1 else 62, (k - 1) * 0.25))
    if hearts and not any(i[0] == "heart" for i in items):
        items[0] = ("heart",) + items[0][1:]

    def shade(x, y):
        d = math.hypot(x - SIZE / 2, y - SIZE * 0.48) / (SIZE * 0.52)
        c = mix(glow, deep, min(1.0, d ** 1.4))
        c = c[:3] + (max(0.0, 1 - d ** 6),)
        if chest:
            body = box(x, y, SIZE * 0.2, SIZE * 0.6, SIZE * 0.8, SIZE * 0.86, 10)
            lid = box(x, y, SIZE * 0.18, SIZE * 0.5, SIZE * 0.82, SIZE * 0.62, 14)
            if min(body, lid) <= 0:
                c = hexc("#8A5A2B") if body <= 0 else hexc("#A56E36")
                if abs(x - SIZE / 2) < 10 or abs(y - SIZE * 0.62) < 4:
                    c = hexc("#C9A55C")
        for kind, cx, cy, s, angle in items:
            if chest and cy > SIZE * 0.5:
                cy = SIZE * 0.47
            if kind == "heart":
                f = heart_d(x, y, cx, cy, s)
                if f <= 0:
                    c = mix(hexc("#F27A9B"), hexc("#C8355E"), max(0.0, min(1.0, (y - cy + s) / (2 * s))))
                    if math.hypot(x - cx + s * 0.35, y - cy + s * 0.3) < s * 0.18:
                        c = mix(c, (1, 1, 1, 1), 0.5)
            else:
                d, u, v = ticket_d(x, y, cx, cy, s, angle)
                if d <= 0:
                    c = hexc("#F6C35A") if d < -3 else hexc("#B07A24")
                    if abs(u + s * 0.3) < 2.2 and int((v + s) / 6) % 2 == 0:
                        c = hexc("#C98A2A")
        if crown:
            cx, cy = SIZE / 2, SIZE * 0.52
            u, v = x - cx, y - cy
            band = box(x, y, cx - 70, cy + 10, cx + 70, cy + 44, 6)
            peaks = max(abs(u) - 70, v - 12, -(v + 60 - 40 * abs(math.cos(u / 70 * math.pi * 1.5))))
            if min(band, peaks) <= 0:
                c = hexc("#E8C46A") if band > 0 else hexc("#C9A55C")
            for jx in (-40, 0, 40):
                if math.hypot(x - cx - jx, y - cy - 27) < 9:
                    c = hexc("#E8587F")
        return c
    return shade


def render(name, shade):
    write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, supersample(SIZE, SIZE, shade, SS))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for market_id, spec in PACKS.items():
        render(market_id, picture(*spec))
