#!/usr/bin/env python3
"""Draws the interface pictures of the unit templates (currency icons, advert mark, close
cross, waiting spinners) as small antialiased PNGs. Run from anywhere; writes next to this
script into QuorelleLoveStoriesSprites/. Needs only the Python standard library."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "QuorelleLoveStoriesSprites")
SS = 4  # supersamples per axis


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(name, w, h, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 or None, x and y in 0..1 with y down."""
    px = [0] * (w * h * 4)
    for j in range(h):
        for i in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shade((i + (sx + 0.5) / SS) / w, (j + (sy + 0.5) / SS) / h)
                    if c:
                        a = c[3]
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = SS * SS
            a = acc[3] / n
            o = (j * w + i) * 4
            if a > 0:
                px[o:o + 4] = [round(acc[k] / acc[3] * 255) for k in range(3)] + [round(a * 255)]
    write_png(os.path.join(OUT, name + ".png"), w, h, px)


def hexc(s, a=1.0):
    return (int(s[1:3], 16) / 255, int(s[3:5], 16) / 255, int(s[5:7], 16) / 255, a)


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def heart(x, y):
    u, v = (x - 0.5) * 2.6, (0.46 - y) * 2.6
    return hexc("#E8445A") if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0 else None


def ticket(x, y):
    d = rounded_box(x, y, 0.5, 0.5, 0.44, 0.3, 0.08)
    notch = min(math.hypot(x - 0.06, y - 0.5), math.hypot(x - 0.94, y - 0.5)) - 0.1
    if d > 0 or notch < 0:
        return None
    if abs(x - 0.34) < 0.025 and int(y * 10) % 2 == 0:
        return hexc("#C9821F")
    return hexc("#F5B83D")


def ad_mark(x, y):
    if rounded_box(x, y, 0.5, 0.5, 0.42, 0.32, 0.1) > 0:
        return None
    # a play triangle cut out of the screen
    tx, ty = x - 0.42, y - 0.5
    if tx > -0.06 and tx < 0.2 and abs(ty) < (0.2 - tx) * 0.7:
        return None
    return hexc("#FFFFFF")


def cross(x, y):
    u, v = x - 0.5, y - 0.5
    if max(abs(u), abs(v)) > 0.36:
        return None
    d = min(abs(u - v), abs(u + v)) / math.sqrt(2)
    return hexc("#8A8F99") if d < 0.055 else None


def ring(color, sweep):
    def shade(x, y):
        u, v = x - 0.5, y - 0.5
        r = math.hypot(u, v)
        if not 0.34 < r < 0.46:
            return None
        angle = (math.degrees(math.atan2(u, -v)) + 360) % 360
        if angle > sweep:
            return None
        return color[:3] + (color[3] * (0.35 + 0.65 * angle / sweep),)
    return shade


def dots(x, y):
    for k in range(8):
        a = math.radians(k * 45)
        cx, cy = 0.5 + 0.34 * math.sin(a), 0.5 - 0.34 * math.cos(a)
        if math.hypot(x - cx, y - cy) < 0.07 + 0.006 * k:
            return hexc("#6C5CE7", 0.3 + 0.7 * k / 7)
    return None


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    render("heart_icon0", 96, 96, heart)
    render("ticket_icon", 96, 96, ticket)
    render("ad_video_icon", 96, 96, ad_mark)
    render("close_icon", 64, 64, cross)
    render("waiting_red_circle", 160, 160, ring(hexc("#E8445A"), 290))
    render("waiting_black_circle", 160, 160, ring(hexc("#2B2D42"), 290))
    render("waiting_loader", 160, 160, dots)
