#!/usr/bin/env python3
"""Writes one character model per row of assets/master/CharaMaster.csv under assets/chara/ (a capsule
body in the row's colour, a sphere head, blinking eyes on a "Face" node and the row's accessory), and
refreshes the Chara/* and Field/* addresses of assets/catalog.json. Run it again after changing the
table; the output is committed."""
import csv
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CONTROLLER = "anim/Chara.json"

# Proportions of every fighter, feet at y = 0, facing +z.
BODY_RADIUS = 0.40
BODY_HEIGHT = 1.00
HEAD_RADIUS = 0.42
HEAD_Y = 1.28
EYE_RADIUS = 0.085
EYE_SPACING = 0.25

GOLD = "#FFC93C"
IVORY = "#FFF1D6"
LEAF = "#3FA34D"
INK = "#2A1A40"


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(color, other, share):
    """`share` of the way from colour to other, as #RRGGBB."""
    a, b = hex_rgb(color), hex_rgb(other)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * share) for x, y in zip(a, b))


def part(name, mesh, material, position=(0, 0, 0), rotation=None, scale=None, children=None):
    p = {"name": name, "mesh": mesh, "material": material, "position": [round(v, 3) for v in position]}
    if rotation:
        p["rotation"] = list(rotation)
    if scale:
        p["scale"] = list(scale)
    if children:
        p["children"] = children
    return p


def sphere(r):
    return {"type": "sphere", "radius": r}


def capsule(r, h):
    return {"type": "capsule", "radius": r, "height": h}


def cylinder(r, h):
    return {"type": "cylinder", "radius": r, "height": h}


def box(x, y, z):
    return {"type": "box", "size": [x, y, z]}


def pair(name, mesh, material, x, y, z, tilt=0.0, scale=None):
    """The same part on both sides of the head, mirrored in x (and in its sideways tilt)."""
    return [part(name + "L", mesh, material, (-x, y, z), rotation=[0, 0, tilt] if tilt else None, scale=scale),
            part(name + "R", mesh, material, (x, y, z), rotation=[0, 0, -tilt] if tilt else None, scale=scale)]


R = HEAD_RADIUS

# Head-local parts of each accessory and the materials they use beyond the body's.
ACCESSORIES = {
    "antenna": lambda: [part("AntennaStem", cylinder(0.025, 0.36), "accent", (0, R + 0.12, 0)),
                        part("AntennaTip", sphere(0.075), "glow", (0, R + 0.32, 0))],
    "round_ears": lambda: pair("RoundEar", sphere(0.15), "accent", 0.30, 0.30, -0.02, scale=[1, 1, 0.6]),
    "long_ears": lambda: pair("LongEar", capsule(0.09, 0.62), "accent", 0.16, R + 0.2, -0.05, tilt=12),
    "headband": lambda: [part("Band", cylinder(R * 1.02, 0.1), "accent", (0, 0.17, 0)),
                         part("Knot", sphere(0.08), "accent", (0, 0.17, -R))],
    "visor": lambda: [part("VisorBand", cylinder(R * 1.02, 0.08), "accent", (0, 0.2, 0)),
                      part("VisorBrim", box(0.62, 0.04, 0.3), "accent", (0, 0.2, 0.4), rotation=[-12, 0, 0])],
    "sprout": lambda: [part("Stem", cylinder(0.022, 0.22), "leaf", (0, R + 0.08, 0))] +
                      pair("Leaf", sphere(0.1), "leaf", 0.09, R + 0.2, 0, tilt=-25, scale=[1.4, 0.3, 0.7]),
    "mask": lambda: [part("Mask", cylinder(R * 1.03, 0.16), "ink", (0, -0.17, 0)),
                     part("MaskTail", box(0.06, 0.22, 0.04), "ink", (0.08, -0.3, -R), rotation=[0, 0, 20])],
    "crest": lambda: [part("Crest%d" % i, box(0.07, 0.18 + 0.06 * (1 - abs(i - 1)), 0.16), "accent",
                           (0, R + 0.02, 0.17 - 0.17 * i), rotation=[-20 + 20 * i, 0, 0]) for i in range(3)],
    "horns": lambda: pair("Horn", capsule(0.065, 0.32), "ivory", 0.22, R - 0.02, 0.04, tilt=-28),
    "bobble_hat": lambda: [part("HatRim", cylinder(R * 1.0, 0.12), "accent", (0, 0.25, 0)),
                           part("HatCrown", sphere(R * 0.92), "accent", (0, 0.3, 0), scale=[1, 0.72, 1]),
                           part("Bobble", sphere(0.11), "ivory", (0, R + 0.2, 0))],
    "crown": lambda: [part("CrownBand", cylinder(0.22, 0.14), "gold", (0, R + 0.02, 0))] +
                     [part("CrownPoint%d" % i, sphere(0.045), "gold",
                           (0.22 * [1, 0, -1, 0][i], R + 0.11, 0.22 * [0, 1, 0, -1][i])) for i in range(4)],
    "halo": lambda: [part("Halo%d" % i, sphere(0.045), "glow",
                          (0.3 * math.cos(i * math.pi / 6), R + 0.24, 0.3 * math.sin(i * math.pi / 6)))
                     for i in range(12)],
    "star": lambda: [part("StarA", box(0.26, 0.26, 0.07), "glow", (0, R + 0.2, 0)),
                     part("StarB", box(0.26, 0.26, 0.07), "glow", (0, R + 0.2, 0), rotation=[0, 0, 45])],
}


def materials(body, accent):
    return {
        "body": {"color": body, "rim": 0.3},
        "foot": {"color": mix(body, "#000000", 0.35), "rim": 0.2},
        "eyes": {"color": "#FFFFFF", "lit": False, "rim": 0.0},
        "accent": {"color": accent, "rim": 0.3},
        "glow": {"color": accent, "emission": mix(accent, "#000000", 0.4), "rim": 0.3},
        "gold": {"color": GOLD, "emission": "#3A2A00", "rim": 0.4},
        "ivory": {"color": IVORY, "rim": 0.2},
        "leaf": {"color": LEAF, "rim": 0.2},
        "ink": {"color": INK, "rim": 0.2},
    }


def model(row):
    body = row["bodyColor"]
    # An accessory as pale as white would vanish against the sky; keep it a step darker than the body.
    accent = row["bulletColor"] if row["bulletColor"].upper() != "#FFFFFF" else mix(body, "#000000", 0.3)
    make = ACCESSORIES.get(row["accessory"])
    if make is None:
        raise SystemExit("CharaMaster row %s: no accessory named %r" % (row["id"], row["accessory"]))
    head_children = [part("Face", {"type": "eyes", "eyeRadius": EYE_RADIUS, "spacing": EYE_SPACING}, "eyes",
                          (0, 0.04, R * 0.9))] + make()
    used = {"body", "foot", "eyes"} | {p["material"] for p in head_children}
    return {
        "controller": CONTROLLER,
        "materials": {k: v for k, v in materials(body, accent).items() if k in used},
        "parts": [
            part("Body", capsule(BODY_RADIUS, BODY_HEIGHT), "body", (0, BODY_HEIGHT / 2, 0)),
            part("Head", sphere(HEAD_RADIUS), "body", (0, HEAD_Y, 0), children=head_children),
        ] + [part("Foot" + side, sphere(0.15), "foot", (x, 0.1, 0.08), scale=[1, 0.6, 1.3])
             for side, x in (("L", -0.18), ("R", 0.18))],
    }


def read_rows(name):
    with open(os.path.join(ROOT, "master", name), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def write_catalog(chara_rows, field_rows):
    path = os.path.join(ROOT, "catalog.json")
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)["entries"]
    # Addresses this tool does not write (bullets, themes, ...) are kept as they are.
    entries = {k: v for k, v in entries.items() if not k.startswith(("Chara/", "Field/"))}
    for row in chara_rows:
        entries[row["charaResourceName"]] = {"kind": "model", "file": "chara/%s.json" % row["charaResourceName"][6:]}
    for row in field_rows:
        entries[row["resourceName"]] = {"kind": "field", "file": "fields/%s.json" % row["resourceName"][6:]}
    lines = ["  %s: %s" % (json.dumps(k), json.dumps(entries[k])) for k in sorted(entries)]
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"entries": {\n' + ",\n".join(lines) + "\n}}\n")


def main():
    charas = read_rows("CharaMaster.csv")
    fields = read_rows("FieldMaster.csv")
    os.makedirs(os.path.join(ROOT, "chara"), exist_ok=True)
    for row in charas:
        name = row["charaResourceName"]
        assert name.startswith("Chara/"), name
        with open(os.path.join(ROOT, "chara", name[6:] + ".json"), "w", encoding="utf-8") as f:
            json.dump(model(row), f, indent=1)
            f.write("\n")
    for row in fields:
        assert row["resourceName"].startswith("Field/"), row["resourceName"]
    write_catalog(charas, fields)


if __name__ == "__main__":
    main()
