#!/usr/bin/env python3
"""Draws the app's own choice-button faces: ChosesButtons/Normal, one face per book currency
(named as the books write the currency) and the premium faces ChosesButtons/Hearts/hearts_N,
one per reading-screen UI type (the game controller's list needs at least twelve), and the
wardrobe title plate small_text_plate of the base-UI books. A face is as tall as a choice
line's face and nine-sliced, its icon in the right slice just left of where the line prints
its amount, so that neither the icon stretches nor the line's text runs over it. Run from
anywhere; writes next to this script into QuorelleLoveStoriesSprites/."""
import json
import math
import os

import generate_images as gi

W, H = 200, 64
BORDER = [20, 24, 90, 24]  # left, bottom, right, top
ICON_X = W - 64  # the icon's centre
ICON_SCALE = 0.45  # the icons below are drawn at this size of their coordinates
gi.SS = 4


def face(border, fill_top, fill_bottom, icon=None):
    def shade(x, y):
        px, py = x * W, y * H
        d = gi.rounded_box(px, py, W / 2, H / 2, W / 2 - 1, H / 2 - 1, 16)
        if d > 0:
            return None
        if d > -3:
            return border
        if icon:
            c = icon((px - ICON_X) / ICON_SCALE, (py - H / 2) / ICON_SCALE)
            if c:
                return c
        t = y
        return tuple(fill_top[k] * (1 - t) + fill_bottom[k] * t for k in range(3)) + (1.0,)
    return shade


def coin(color, rim):
    def shade(u, v):
        r = math.hypot(u, v)
        if r > 26:
            return None
        return rim if r > 21 else color
    return shade


def key_icon(u, v):
    gold = gi.hexc("#C9821F")
    if math.hypot(u + 14, v) < 14 and math.hypot(u + 14, v) > 6:
        return gold
    if -2 < u < 26 and abs(v) < 4:
        return gold
    if (14 < u < 19 or 21 < u < 26) and 0 < v < 12:
        return gold
    return None


def star_icon(u, v):
    a = math.atan2(v, u)
    r = math.hypot(u, v)
    edge = 14 + 10 * (0.5 + 0.5 * math.cos(5 * (a + math.pi / 2)))
    return gi.hexc("#7B61C9") if r < edge else None


def heart_icon(color):
    def shade(u, v):
        s = 0.045
        x, y = u * s, -v * s + 0.15
        return color if (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0 else None
    return shade


def hearts_face(n):
    # One hue per UI type, all in the premium pinks and reds.
    hues = ["#E8445A", "#D6336C", "#F06595", "#C2255C", "#E64980", "#FA5252",
            "#E03131", "#F76707", "#D9480F", "#E8445A", "#D6336C", "#B8336A"]
    c = gi.hexc(hues[n % len(hues)])
    # A deep fill under the hue's border, so the books' light text stays readable on it.
    deep = tuple(v * 0.45 for v in c[:3]) + c[3:]
    deeper = tuple(v * 0.3 for v in c[:3]) + c[3:]
    return face(c, deep, deeper, heart_icon(gi.hexc("#FF8FA3")))


def render_face(name, shade):
    gi.render(name, W, H, shade)
    with open(os.path.join(gi.OUT, name + ".atlas.json"), "w") as f:
        json.dump({"border": BORDER}, f)


if __name__ == "__main__":
    os.makedirs(os.path.join(gi.OUT, "ChosesButtons", "Hearts"), exist_ok=True)
    cream_top, cream_bottom = gi.hexc("#FFFFFF"), gi.hexc("#F1ECFA")
    render_face("ChosesButtons/Normal", face(gi.hexc("#6C5CE7"), cream_top, cream_bottom))
    render_face("ChosesButtons/keys",
                face(gi.hexc("#F5B83D"), gi.hexc("#FFFDF5"), gi.hexc("#FFF1CF"), key_icon))
    for name in ("gold", "coins"):
        render_face("ChosesButtons/" + name,
                    face(gi.hexc("#E0A526"), gi.hexc("#FFFDF5"), gi.hexc("#FFF1CF"),
                         coin(gi.hexc("#F5C542"), gi.hexc("#C9821F"))))
    render_face("ChosesButtons/karma",
                face(gi.hexc("#7B61C9"), cream_top, cream_bottom, star_icon))
    plate_w, plate_h = 480, 96

    def plate(x, y):
        px, py = x * plate_w, y * plate_h
        d = gi.rounded_box(px, py, plate_w / 2, plate_h / 2, plate_w / 2 - 2, plate_h / 2 - 2, 24)
        if d > 0:
            return None
        return gi.hexc("#6C5CE7") if d > -5 else gi.hexc("#FFFFFF", 0.94)
    gi.render("small_text_plate", plate_w, plate_h, plate)
    for n in range(12):
        render_face("ChosesButtons/Hearts/hearts_%d" % n, hearts_face(n))
