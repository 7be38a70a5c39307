#!/usr/bin/env python3
"""Draws the chapter editor's icons and the default hero portrait
(QuorelleLoveStoriesSprites/Chat/*.png), and the avatar gallery's sample avatars the
backend stand-in serves (content/chat/Avatars/...: a portrait bust on a backdrop in each
avatar's own hue). Run from anywhere."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate_images as gi  # noqa: E402

gi.SS = 3
ICONS = os.path.join(HERE, "QuorelleLoveStoriesSprites", "Chat")
AVATARS = os.path.join(HERE, "..", "..", "content", "chat", "Avatars")


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def bust(bg, skin, hair, shirt):
    """A head and shoulders on a square backdrop (pictures travel as JPG, without alpha)."""
    def shade(x, y):
        if disc(x, y, 0.5, 1.02, 0.36) and y > 0.72:
            return shirt
        if disc(x, y, 0.5, 0.42, 0.2):
            if y < 0.36 and disc(x, y, 0.5, 0.38, 0.21):
                return hair
            return skin
        if disc(x, y, 0.5, 0.37, 0.23) and y < 0.45:
            return hair
        t = y
        return tuple(bg[k] * (1 - 0.25 * t) for k in range(3)) + (1.0,)
    return shade


def plus(color):
    def shade(x, y):
        if not disc(x, y, 0.5, 0.5, 0.5):
            return None
        if (abs(x - 0.5) < 0.06 and abs(y - 0.5) < 0.26) or (abs(y - 0.5) < 0.06 and abs(x - 0.5) < 0.26):
            return gi.hexc("#6B5CE8")
        return color
    return shade


def mask(x, y):
    # White outside a circle: laid over a square portrait on a white strip, it rounds it.
    return None if math.hypot(x - 0.5, y - 0.5) < 0.5 else (1, 1, 1, 1)


def ring(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    return (1, 1, 1, 1) if 0.44 <= d <= 0.5 else None


def back(x, y):
    # A chevron pointing left.
    u, v = x - 0.55, y - 0.5
    if abs(abs(v) - (u + 0.2)) < 0.07 and -0.25 < u < 0.15:
        return gi.hexc("#2A2238")
    return None


def send(x, y):
    # A paper plane: a triangle pointing right with a notch.
    u, v = x - 0.15, y - 0.5
    if 0 <= u <= 0.7 and abs(v) <= 0.35 * (1 - u / 0.7) and not (u < 0.25 and abs(v) < 0.06 * (1 - u / 0.25) + 0.02):
        return (1, 1, 1, 1)
    return None


def picture(x, y):
    if not (0.08 <= x <= 0.92 and 0.18 <= y <= 0.82):
        return None
    if not (0.14 <= x <= 0.86 and 0.24 <= y <= 0.76):
        return (1, 1, 1, 1)
    if disc(x, y, 0.68, 0.38, 0.07):
        return (1, 1, 1, 1)
    if y > 0.76 - (0.3 - abs(x - 0.38)) and y > 0.5:
        return (1, 1, 1, 1)
    return None


def narration(x, y):
    # A quill-like "book" mark: a lilac disc with two page lines.
    if not disc(x, y, 0.5, 0.5, 0.5):
        return None
    if 0.28 < x < 0.72 and (abs(y - 0.42) < 0.035 or abs(y - 0.56) < 0.035) and not (y > 0.5 and x > 0.6):
        return gi.hexc("#6B5CE8")
    return gi.hexc("#E6E2FA")


def write(folder, name, w, h, shade):
    os.makedirs(folder, exist_ok=True)
    gi.OUT = folder
    gi.render(name, w, h, shade)


if __name__ == "__main__":
    write(ICONS, "default_hero_image", 240, 240,
          bust(gi.hexc("#D9D4EE"), gi.hexc("#B8B0D6"), gi.hexc("#9C92C4"), gi.hexc("#8F85BA")))
    write(ICONS, "add_icon", 96, 96, plus(gi.hexc("#EDEAFB")))
    write(ICONS, "avatar_ring", 132, 132, ring)
    write(ICONS, "avatar_mask", 116, 116, mask)
    write(ICONS, "back_icon", 96, 96, back)
    write(ICONS, "send_icon", 72, 72, send)
    write(ICONS, "picture_icon", 72, 72, picture)
    write(ICONS, "narration_icon", 116, 116, narration)
    write(os.path.join(AVATARS, "Common"), "cat", 240, 240,
          bust(gi.hexc("#F2B84B"), gi.hexc("#F3D2B5"), gi.hexc("#3B2A20"), gi.hexc("#5FAE6B")))
    write(os.path.join(AVATARS, "Common"), "fox", 240, 240,
          bust(gi.hexc("#E8587F"), gi.hexc("#E9C0A0"), gi.hexc("#B5522B"), gi.hexc("#2F3E6B")))
    write(os.path.join(AVATARS, "Lighthouse", "Main"), "ada", 240, 240,
          bust(gi.hexc("#5B8DB8"), gi.hexc("#F1CFB0"), gi.hexc("#C9A55C"), gi.hexc("#24203A")))
    write(os.path.join(AVATARS, "Lighthouse", "Secondary"), "Lighthouse_keeper", 240, 240,
          bust(gi.hexc("#2F5E5A"), gi.hexc("#D9B08C"), gi.hexc("#DADADA"), gi.hexc("#1B3A4B")))
    write(os.path.join(AVATARS, "Mystery", "Main"), "detective", 240, 240,
          bust(gi.hexc("#4A4466"), gi.hexc("#E0BC9C"), gi.hexc("#1C1A24"), gi.hexc("#6B4F2A")))
