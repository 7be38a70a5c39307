#!/usr/bin/env python3
"""Draws the game's interface kit in the reading screen's look (dark indigo panels with a
thin warm-gold border, cream glyphs, soft gradients) into QuorelleLoveStoriesSprites/Theme/:
nine-sliced panels, buttons, pills, bars and shadows, each with a "<name>.atlas.json" that
gives its slice border, and the icons every screen shares. Run from anywhere; needs only
the Python standard library."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_images import OUT as SPRITES, hexc, write_png  # noqa: E402

OUT = os.path.join(SPRITES, "Theme")
SS = 4  # supersamples per axis

GOLD = "#C9A55C"
CREAM = "#F6E7C1"


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def over(top, bottom):
    """Source-over of two straight-alpha colours."""
    a = top[3] + bottom[3] * (1 - top[3])
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * top[3] + bottom[i] * bottom[3] * (1 - top[3])) / a for i in range(3)) + (a,)


def supersample(w, h, shade, ss=SS):
    """shade(x, y) in pixels (y down) -> straight-alpha colour or None; ss*ss samples a pixel."""
    px = [0] * (w * h * 4)
    for j in range(h):
        for i in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    c = shade(i + (sx + 0.5) / ss, j + (sy + 0.5) / ss)
                    if c and c[3] > 0:
                        for k in range(3):
                            acc[k] += c[k] * c[3]
                        acc[3] += c[3]
            a = acc[3] / (ss * ss)
            o = (j * w + i) * 4
            if a > 0:
                px[o:o + 4] = [round(acc[k] / acc[3] * 255) for k in range(3)] + [round(a * 255)]
    return px


def render(name, w, h, shade, border=None):
    px = supersample(w, h, shade)
    os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
    write_png(os.path.join(OUT, name + ".png"), w, h, px)
    if border is not None:
        with open(os.path.join(OUT, name + ".atlas.json"), "w") as f:
            json.dump({"border": border}, f)
            f.write("\n")


def box(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def cover(d):
    """Coverage of a pixel sample at signed distance d (already supersampled: a hard edge)."""
    return 1.0 if d <= 0 else 0.0


def framed(w, h, r, top, bottom, edge=GOLD, line=3, margin=1, gloss=True, fill=True):
    """A rounded panel: vertical gradient inside (or clear), a `line`-wide border, a faint
    gloss."""
    top, bottom, edge = hexc(top), hexc(bottom), hexc(edge) if edge else None

    def shade(x, y):
        d = box(x, y, margin, margin, w - margin, h - margin, r)
        if d > 0:
            return None
        t = (y - margin) / max(1, h - 2 * margin)
        c = mix(top, bottom, t)
        if gloss and y < margin + line + 10 and d < -line:
            c = mix(c, (1, 1, 1, 1), 0.06 * (1 - (y - margin) / (line + 10)))
        if edge and d > -line:
            return edge
        return c if fill else None
    return shade


def shadow(w, h, r, spread, alpha):
    def shade(x, y):
        d = box(x, y, spread, spread, w - spread, h - spread, r)
        a = alpha * max(0.0, min(1.0, 0.5 - d / spread)) ** 2
        return (0.03, 0.02, 0.08, a) if a > 0 else None
    return shade


def bar(h, top, bottom, line_at):
    """A square-cornered bar with a gold line along one edge ("top" or "bottom")."""
    top, bottom, gold = hexc(top), hexc(bottom), hexc(GOLD)

    def shade(x, y):
        if (line_at == "bottom" and y > h - 3) or (line_at == "top" and y < 3):
            return gold
        return mix(top, bottom, y / h)
    return shade


def card_frame(w, r, outside, line=3):
    """A frame laid over a picture: the gold rim of a rounded card, clear inside, and the
    corners outside the rounding filled with the backdrop's colour."""
    gold, back = hexc(GOLD), hexc(outside)

    def shade(x, y):
        d = box(x, y, 0, 0, w, w, r)
        if d > 0:
            return back
        return gold if d > -line else None
    return shade


def fade(h, color, towards):
    """A vertical fade from clear to the colour (towards "bottom" or "top")."""
    c = hexc(color)

    def shade(x, y):
        t = y / h if towards == "bottom" else 1 - y / h
        return c[:3] + (t ** 1.5,)
    return shade


def glow(color, w):
    c = hexc(color)

    def shade(x, y):
        d = math.hypot(x - w / 2, y - w / 2) / (w / 2)
        return c[:3] + ((1 - d) ** 2 * 0.9,) if d < 1 else None
    return shade


def night(w, h):
    """The screens' backdrop: indigo night, darker downwards, with a few faint stars."""
    topc, bottomc = hexc("#1E1838"), hexc("#0E0B1C")
    stars = [((i * 7919) % w, (i * 104729) % int(h * 0.7), 0.6 + (i % 3) * 0.35) for i in range(1, 40)]

    def shade(x, y):
        c = mix(topc, bottomc, (y / h) ** 0.8)
        for sx, sy, r in stars:
            d = math.hypot(x - sx, y - sy)
            if d < r * 2.2:
                c = mix(c, hexc(CREAM), 0.5 * max(0.0, 1 - d / (r * 2.2)))
        return c
    return shade


# ---- icons: cream glyphs, drawn in a 96-pixel box (u, v from -1 to 1, v down)

def seg(u, v, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - ax - t * dx, v - ay - t * dy) - width


def icon(glyph, color=CREAM, size=96):
    c = hexc(color)

    def shade(x, y):
        u, v = x / size * 2 - 1, y / size * 2 - 1
        return c if glyph(u, v) <= 0 else None
    return shade


def back_glyph(u, v):
    return min(seg(u, v, (0.25, -0.5), (-0.3, 0), 0.1), seg(u, v, (-0.3, 0), (0.25, 0.5), 0.1))


def close_glyph(u, v):
    return min(seg(u, v, (-0.42, -0.42), (0.42, 0.42), 0.1), seg(u, v, (-0.42, 0.42), (0.42, -0.42), 0.1))


def home_glyph(u, v):
    roof = min(seg(u, v, (-0.7, -0.05), (0, -0.7), 0.09), seg(u, v, (0, -0.7), (0.7, -0.05), 0.09))
    walls = box(u, v, -0.48, -0.15, 0.48, 0.7, 0.06)
    door = box(u, v, -0.14, 0.25, 0.14, 0.72, 0.05)
    return min(roof, max(walls, -door))


def store_glyph(u, v):
    bag = box(u, v, -0.6, -0.25, 0.6, 0.72, 0.12)
    handle = abs(math.hypot(u, v + 0.28) - 0.3) - 0.08
    handle = handle if v < -0.2 else 1
    hole = box(u, v, -0.48, -0.13, 0.48, 0.6, 0.08)
    return min(max(bag, -hole), handle, seg(u, v, (-0.2, 0.12), (0.2, 0.12), 0.07))


def slots_glyph(u, v):
    frame = box(u, v, -0.72, -0.5, 0.72, 0.55, 0.12)
    inner = box(u, v, -0.6, -0.38, 0.6, 0.43, 0.06)
    bars = min(box(u, v, -0.24, -0.38, -0.16, 0.43, 0), box(u, v, 0.16, -0.38, 0.24, 0.43, 0))
    seven = min(seg(u, v, (-0.5, -0.18), (-0.3, -0.18), 0.055), seg(u, v, (-0.3, -0.18), (-0.42, 0.22), 0.055))
    cherry = math.hypot(u - 0.05, v - 0.1) - 0.1
    star = math.hypot(u - 0.42, v) - 0.1
    return min(max(frame, -inner), bars, seven, cherry, star, seg(u, v, (0.0, 0.55), (0.0, 0.8), 0.08),
               seg(u, v, (-0.35, 0.8), (0.35, 0.8), 0.08))


def cards_glyph(u, v):
    def card(cx, cy, angle):
        ca, sa = math.cos(angle), math.sin(angle)
        x, y = (u - cx) * ca + (v - cy) * sa, -(u - cx) * sa + (v - cy) * ca
        return box(x, y, -0.32, -0.48, 0.32, 0.48, 0.08)
    back = card(-0.18, 0.02, -0.3)
    front = card(0.16, 0.0, 0.22)
    rim = max(front, -(front + 0.1))
    heart = (lambda a, b: (a * a + b * b - 1) ** 3 - a * a * b ** 3)((u - 0.16) * 5.5, -(v + 0.02) * 5.5)
    return min(max(back, -(front - 0.08)), rim, heart)


def settings_glyph(u, v):
    r, a = math.hypot(u, v), math.atan2(v, u)
    teeth = 0.62 + 0.12 * (1 if math.cos(a * 8) > 0.3 else 0)
    return max(r - teeth, -(r - 0.24))


def club_glyph(u, v):
    bubble = box(u, v, -0.72, -0.6, 0.5, 0.25, 0.28)
    tail = seg(u, v, (-0.45, 0.15), (-0.6, 0.55), 0.1)
    second = box(u, v, -0.1, -0.2, 0.78, 0.5, 0.24)
    tail2 = seg(u, v, (0.5, 0.4), (0.62, 0.72), 0.09)
    outline = max(second, -(second + 0.1))
    return min(max(min(bubble, tail), -(second - 0.06)), outline, tail2)


def library_glyph(u, v):
    pages = min(box(u, v, -0.72, -0.55, -0.05, 0.6, 0.06), box(u, v, 0.05, -0.55, 0.72, 0.6, 0.06))
    lines = min(min(seg(u, v, (-0.58, -0.3 + k * 0.24), (-0.2, -0.3 + k * 0.24), 0.04),
                    seg(u, v, (0.2, -0.3 + k * 0.24), (0.58, -0.3 + k * 0.24), 0.04)) for k in range(4))
    return max(pages, -lines)


def pen_glyph(u, v):
    body = seg(u, v, (-0.45, 0.45), (0.45, -0.45), 0.16)
    tip = seg(u, v, (-0.6, 0.6), (-0.45, 0.45), 0.06)
    return min(body, tip, seg(u, v, (-0.6, 0.72), (0.6, 0.72), 0.05))


def play_glyph(u, v):
    return max(-u - 0.45, (u + 0.45) * 0.55 + abs(v) - 0.55)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    # Panels and cards: radius 24, slice 32.
    render("panel", 96, 96, framed(96, 96, 24, "#2A2543", "#201C36"), [32, 32, 32, 32])
    render("panel_raised", 96, 96, framed(96, 96, 24, "#38325E", "#2E2948"), [32, 32, 32, 32])
    render("panel_soft", 96, 96, framed(96, 96, 24, "#2E2948", "#262140", edge="#4A4270", line=2),
           [32, 32, 32, 32])
    render("shadow", 128, 128, shadow(128, 128, 30, 28, 0.75), [52, 52, 52, 52])
    # Buttons: a lighter top, the gold border; a pressed button darkens by its tint.
    render("button", 96, 96, framed(96, 96, 26, "#5C4B93", "#392E66"), [34, 34, 34, 34])
    render("button_hearts", 96, 96, framed(96, 96, 26, "#EE7396", "#B8395E"), [34, 34, 34, 34])
    render("button_tickets", 96, 96, framed(96, 96, 26, "#F8CD72", "#D4922A", edge="#8E6A2C"), [34, 34, 34, 34])
    render("button_success", 96, 96, framed(96, 96, 26, "#76C382", "#3E8A4B"), [34, 34, 34, 34])
    render("button_disabled", 96, 96, framed(96, 96, 26, "#6B6480", "#534D66", edge="#857D9C"), [34, 34, 34, 34])
    # The store tiles' buy buttons, looked up by name.
    for name, top_, bottom_ in (("buttonPurple", "#5C4B93", "#392E66"), ("buttonGreen", "#76C382", "#3E8A4B")):
        render("../Store/" + name, 96, 96, framed(96, 96, 26, top_, bottom_), [34, 34, 34, 34])
    # Small plates: badges, counters, chips.
    render("pill", 48, 48, framed(48, 48, 18, "#221D38", "#16122A", line=2, gloss=False), [20, 20, 20, 20])
    render("pill_hearts", 48, 48, framed(48, 48, 18, "#EE7396", "#C8456B", edge=CREAM, line=2, gloss=False),
           [20, 20, 20, 20])
    render("pill_gold", 48, 48, framed(48, 48, 18, "#E2C27A", "#C9A55C", edge="#8E6A2C", line=2, gloss=False),
           [20, 20, 20, 20])
    render("card_frame", 96, 96, card_frame(96, 24, "#16122A"), [32, 32, 32, 32])
    render("tab_selected", 64, 64, framed(64, 64, 20, "#433A70", "#2E2948", line=2), [24, 24, 24, 24])
    # Bars: the home's top bar (gold line below) and bottom bar (gold line above).
    render("bar_top", 16, 64, bar(64, "#2E2948", "#1B1631", "bottom"), [4, 6, 4, 6])
    render("bar_bottom", 16, 64, bar(64, "#1B1631", "#2A2446", "top"), [4, 6, 4, 6])
    render("glow_gold", 128, 128, glow(GOLD, 128))
    render("background", 270, 480, night(270, 480))
    render("fade_down", 8, 128, fade(128, "#16122A", "bottom"))
    render("glow_rose", 128, 128, glow("#E8587F", 128))
    # Icons.
    for name, glyph in [("icon_back", back_glyph), ("icon_close", close_glyph), ("icon_home", home_glyph),
                        ("icon_store", store_glyph), ("icon_slots", slots_glyph), ("icon_cards", cards_glyph),
                        ("icon_settings", settings_glyph), ("icon_club", club_glyph),
                        ("icon_library", library_glyph), ("icon_pen", pen_glyph), ("icon_play", play_glyph)]:
        render(name, 96, 96, icon(glyph))
    # A round gold-rimmed plate behind the close and back icons.
    render("round_button", 96, 96, framed(96, 96, 47, "#38325E", "#221D38"))
