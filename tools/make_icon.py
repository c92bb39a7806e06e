#!/usr/bin/env python3
"""Draws the game's icon from the player's first character: reads its model file under assets/chara/
(the first row of assets/master/CharaMaster.csv), ray-casts the head, face and accessory from the front
on a rounded tile of the sky's colours, and writes packaging/icons/<N>.png for the desktop's icon sizes
and assets/icon/Skirmora.png for the window. Run it again after changing the model; the output is
committed. Plain Python: no image library is needed."""
import csv
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
ASSETS = os.path.join(ROOT, "assets")
SIZES = (16, 24, 32, 48, 64, 128, 256)
WINDOW_SIZE = 128
# Every size divides the drawn picture, so each one is an exact box-filtered copy.
CANVAS = 768

SKY_TOP = (0x7E, 0xC8, 0xF2)
SKY_HORIZON = (0xD8, 0xF1, 0xFF)
EYE_DARK = (0x1F, 0x21, 0x30)
CORNER = 0.22  # corner radius of the tile, as a share of its side
LIGHT = (-0.45, 0.6, 0.66)  # towards the light: up, left, in front
AMBIENT = 0.55
DIFFUSE = 0.6


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def normalised(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


class Hit:
    __slots__ = ("z", "normal", "color", "lit", "rim")

    def __init__(self, z, normal, color, lit, rim):
        self.z, self.normal, self.color, self.lit, self.rim = z, normal, color, lit, rim


def ellipsoid(centre, radii):
    cx, cy, cz = centre
    rx, ry, rz = radii

    def test(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        d = 1.0 - u * u - v * v
        if d <= 0:
            return None
        w = math.sqrt(d)
        return cz + rz * w, normalised((u / rx, v / ry, w / rz))
    return test


def capsule(centre, radius, height):
    cx, cy, cz = centre
    half = max(height * 0.5 - radius, 0.0)

    def test(x, y):
        ay = min(max(y - cy, -half), half)  # the nearest point on the axis
        dx, dy = x - cx, y - cy - ay
        d = radius * radius - dx * dx - dy * dy
        if d <= 0:
            return None
        dz = math.sqrt(d)
        return cz + dz, (dx / radius, dy / radius, dz / radius)
    return test


def cylinder(centre, radius, height):
    cx, cy, cz = centre

    def test(x, y):
        dx = x - cx
        if abs(y - cy) > height * 0.5 or abs(dx) >= radius:
            return None
        dz = math.sqrt(radius * radius - dx * dx)
        return cz + dz, (dx / radius, 0.0, dz / radius)
    return test


def box(centre, size):
    cx, cy, cz = centre

    def test(x, y):
        if abs(x - cx) > size[0] * 0.5 or abs(y - cy) > size[1] * 0.5:
            return None
        return cz + size[2] * 0.5, (0.0, 0.0, 1.0)
    return test


def primitives(part, origin, materials, out):
    """The part and its children as (test, colour, lit, rim) in model space, front towards +z."""
    if part.get("rotation"):
        # Rotated parts would need a full ray caster; the front view of the head never had one.
        raise SystemExit("make_icon: part %s is rotated; only unrotated parts are drawn" % part["name"])
    pos = tuple(o + p for o, p in zip(origin, part.get("position", (0, 0, 0))))
    scale = tuple(part.get("scale", (1, 1, 1)))
    mesh, material = part["mesh"], materials[part["material"]]
    color, lit, rim = rgb(material["color"]), material.get("lit", True), material.get("rim", 0.0)
    kind = mesh["type"]
    if kind == "sphere":
        r = mesh["radius"]
        out.append((ellipsoid(pos, (r * scale[0], r * scale[1], r * scale[2])), color, lit, rim))
    elif kind == "capsule":
        out.append((capsule(pos, mesh["radius"] * scale[0], mesh["height"] * scale[1]), color, lit, rim))
    elif kind == "cylinder":
        out.append((cylinder(pos, mesh["radius"] * scale[0], mesh["height"] * scale[1]), color, lit, rim))
    elif kind == "box":
        size = (mesh["x"] * scale[0], mesh["y"] * scale[1], mesh["z"] * scale[2])
        out.append((box(pos, size), color, lit, rim))
    elif kind == "eyes":
        # The renderer's eyes: tall dark ovals pressed flat toward the face, each with a small glint.
        r, spacing = mesh["eyeRadius"], mesh["spacing"]
        for side in (-1, 1):
            c = (pos[0] + 0.5 * spacing * side, pos[1], pos[2])
            out.append((ellipsoid(c, (r * 0.8, r * 1.25, r * 0.45)), EYE_DARK, False, 0.0))
            shine = (c[0] + 0.25 * r, c[1] + 0.45 * r, c[2] + 0.3 * r)
            out.append((ellipsoid(shine, (r * 0.3,) * 3), (255, 255, 255), False, 0.0))
    for child in part.get("children", []):
        primitives(child, pos, materials, out)


def shade(hit):
    color, normal = hit.color, hit.normal
    if not hit.lit:
        return color
    diffuse = max(sum(a * b for a, b in zip(normal, normalised(LIGHT))), 0.0)
    rim = (1.0 - max(normal[2], 0.0)) ** 3 * hit.rim
    return tuple(min(255.0, c * (AMBIENT + DIFFUSE * diffuse) + 255.0 * rim) for c in color)


def inside_tile(px, py, size):
    """Coverage of a pixel centre by the rounded tile: 1 inside, 0 outside."""
    r = CORNER * size
    qx = max(abs(px - size / 2) - (size / 2 - r), 0.0)
    qy = max(abs(py - size / 2) - (size / 2 - r), 0.0)
    return 1.0 if qx * qx + qy * qy <= r * r else 0.0


def draw(model):
    prims = []
    for part in model["parts"]:
        primitives(part, (0, 0, 0), model["materials"], prims)
    head = next(p for p in model["parts"] if p["name"] == "Head")
    hx, hy = head["position"][0], head["position"][1]
    # The head fills most of the tile; the accessory on top and the shoulders below still show.
    half = head["mesh"]["radius"] * 1.72
    cy = hy + head["mesh"]["radius"] * 0.3
    pixels = []
    for j in range(CANVAS):
        y = cy + half - (j + 0.5) / CANVAS * 2 * half
        t = j / (CANVAS - 1)
        sky = tuple(a + (b - a) * t for a, b in zip(SKY_TOP, SKY_HORIZON))
        row = []
        for i in range(CANVAS):
            alpha = inside_tile(i + 0.5, j + 0.5, CANVAS)
            if alpha == 0.0:
                row.append((0.0, 0.0, 0.0, 0.0))
                continue
            x = hx - half + (i + 0.5) / CANVAS * 2 * half
            best = None
            for test, color, lit, rim in prims:
                got = test(x, y)
                if got and (best is None or got[0] > best.z):
                    best = Hit(got[0], got[1], color, lit, rim)
            c = shade(best) if best else sky
            row.append((c[0], c[1], c[2], 255.0))
        pixels.append(row)
    return pixels


def downsample(pixels, size):
    """Box filter on premultiplied colour, so the transparent corners do not darken the edge."""
    k = CANVAS // size
    out = bytearray()
    for j in range(size):
        out.append(0)  # PNG filter: none
        for i in range(size):
            r = g = b = a = 0.0
            for y in range(j * k, j * k + k):
                row = pixels[y]
                for x in range(i * k, i * k + k):
                    pr, pg, pb, pa = row[x]
                    w = pa / 255.0
                    r, g, b, a = r + pr * w, g + pg * w, b + pb * w, a + pa
            n = k * k
            if a == 0:
                out += bytes(4)
                continue
            cover = a / 255.0
            out += bytes((round(r / cover), round(g / cover), round(b / cover), round(a / n)))
    return bytes(out)


def write_png(path, size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def main():
    with open(os.path.join(ASSETS, "master", "CharaMaster.csv"), newline="", encoding="utf-8") as f:
        first = next(csv.DictReader(f))
    name = first["charaResourceName"].split("/")[-1]
    with open(os.path.join(ASSETS, "chara", name + ".json"), encoding="utf-8") as f:
        model = json.load(f)
    pixels = draw(model)
    for size in SIZES:
        write_png(os.path.join(ROOT, "packaging", "icons", "%d.png" % size), size, downsample(pixels, size))
    write_png(os.path.join(ASSETS, "icon", "Skirmora.png"), WINDOW_SIZE, downsample(pixels, WINDOW_SIZE))
    print("make_icon: drew %s's face at %s px" % (name, ", ".join(str(s) for s in SIZES)))


if __name__ == "__main__":
    main()
