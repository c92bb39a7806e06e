#!/usr/bin/env python3
"""Writes one bullet file per character row of assets/master/CharaMaster.csv (assets/bullet/<Name>.json,
coloured by the row's bulletColor) and refreshes the Bullet/* addresses of assets/catalog.json. Run it
again after changing the table; the output is committed."""
import colorsys
import csv
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# The reach of an uncharged-to-full bullet is this times its charge (0.5 .. 3).
COLLIDER_RADIUS = 0.3
# The drawn core and halo at a charge of 1: smaller than the reach, so the look never hides a fighter.
CORE_RADIUS = 0.13
HALO_RADIUS = 0.17
LOOK_SCALE_MAX = 1.5
WHITE = "#FFFFFF"


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def vivid(color, fallback):
    """The hue of `color` (of `fallback`, the character's body, when `color` is nearly white), strong and
    bright: the halo and trail that say whose shot it is."""
    def hsv(c):
        return colorsys.rgb_to_hsv(*[int(c[i:i + 2], 16) / 255 for i in (1, 3, 5)])
    h, s, v = hsv(color)
    if s < 0.1:
        h, s, v = hsv(fallback)
    r, g, b = colorsys.hsv_to_rgb(h, max(s, 0.8), max(v, 0.95))
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


def bullet(color, body):
    hue = vivid(color, body)
    return {
        "colliderRadius": COLLIDER_RADIUS,
        "lifeTime": 10,
        "destroyDuration": 4,
        "hitSe": "Hit",
        # The look grows with the charge up to 1.5 times and no further, so it never hides a fighter.
        "lookScaleMax": LOOK_SCALE_MAX,
        # A small bright core in the bullet's colour inside a see-through halo of its hue (unlit and blended,
        # never added: added over the pale tiles every colour runs to white), sparks rising from it.
        "charge": {
            "orb": orb(color, hue),
            "emitters": [{
                "rateOverTime": 14, "lifetime": [0.35, 0.7], "speed": [0.5, 1.1], "size": [0.05, 0.11],
                "sizeEndFactor": 0.2, "colorStart": mix(color, WHITE, 0.5) + "FF", "colorEnd": hue + "00",
                "shape": "cone", "shapeRadius": 0.22, "coneAngle": 25, "sprite": "spark",
                "gravity": [0, 0.8, 0], "worldSpace": True, "maxParticles": 32, "additive": False}],
        },
        # The orb in flight with a trail of its hue.
        "projectile": {
            "orb": orb(color, hue),
            "emitters": [{
                "rateOverTime": 30, "lifetime": [0.25, 0.4], "speed": [0.0, 0.1], "size": [0.2, 0.26],
                "sizeEndFactor": 0.15, "colorStart": hue + "B0", "colorEnd": hue + "00",
                "shape": "sphere", "shapeRadius": 0.12, "sprite": "circle", "worldSpace": True,
                "maxParticles": 24, "additive": False}],
        },
        # A burst of stars and a ring where the bullet ends.
        "hit": {
            "emitters": [
                {"duration": 0.6, "looping": False, "rateOverTime": 0, "burstCount": 14,
                 "lifetime": [0.35, 0.6], "speed": [2.5, 4.5], "size": [0.14, 0.24], "sizeEndFactor": 0.3,
                 "colorStart": mix(hue, WHITE, 0.4) + "FF", "colorEnd": hue + "00", "shape": "sphere",
                 "shapeRadius": 0.1, "spin": [-6, 6], "drag": 2.5, "sprite": "star", "maxParticles": 16,
                 "additive": False},
                {"duration": 0.5, "looping": False, "rateOverTime": 0, "burstCount": 1,
                 "lifetime": [0.35, 0.35], "speed": [0, 0], "size": [0.4, 0.4], "sizeEndFactor": 4.0,
                 "colorStart": hue + "FF", "colorEnd": hue + "00", "shape": "point", "sprite": "ring",
                 "maxParticles": 1, "additive": False}],
        },
        # On the fighter that was hit: a burst of stars and a ring in the attacker's hue. The ring was added
        # for looks and carries its own seed, so it draws nothing from the game's generator.
        "damaged": {
            "emitters": [
                {"duration": 0.5, "looping": False, "rateOverTime": 0, "burstCount": 12,
                 "lifetime": [0.3, 0.5], "speed": [2.0, 3.5], "size": [0.18, 0.3], "sizeEndFactor": 0.3,
                 "colorStart": mix(hue, WHITE, 0.3) + "FF", "colorEnd": hue + "00", "shape": "sphere",
                 "shapeRadius": 0.2, "sprite": "star", "worldSpace": False, "maxParticles": 12, "drag": 2.0,
                 "additive": False},
                {"seed": 7001, "duration": 0.5, "looping": False, "rateOverTime": 0, "burstCount": 1,
                 "lifetime": [0.3, 0.3], "speed": [0, 0], "size": [0.5, 0.5], "sizeEndFactor": 3.5,
                 "colorStart": hue + "FF", "colorEnd": hue + "00", "shape": "point", "sprite": "ring",
                 "worldSpace": False, "maxParticles": 1, "additive": False}],
        },
    }


def orb(color, hue):
    # The halo hangs under the core's node, so the charge scales it twice: it swells into a glow.
    return {"radius": CORE_RADIUS, "color": color, "halo": {"radius": HALO_RADIUS, "color": hue + "80"}}


def main():
    with open(os.path.join(ROOT, "master", "CharaMaster.csv"), encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    os.makedirs(os.path.join(ROOT, "bullet"), exist_ok=True)
    for row in rows:
        name = row["bulletResourceName"].split("/", 1)[1]
        with open(os.path.join(ROOT, "bullet", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(bullet(row["bulletColor"].upper(), row["bodyColor"].upper()), f, indent=2)
            f.write("\n")

    path = os.path.join(ROOT, "catalog.json")
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)["entries"]
    # Addresses this tool does not write (models, fields, themes, ...) are kept as they are.
    entries = {k: v for k, v in entries.items() if not k.startswith("Bullet/")}
    for row in rows:
        address = row["bulletResourceName"]
        entries[address] = {"kind": "bullet", "file": "bullet/%s.json" % address.split("/", 1)[1]}
    lines = ["  %s: %s" % (json.dumps(k), json.dumps(entries[k])) for k in sorted(entries)]
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"entries": {\n' + ",\n".join(lines) + "\n}}\n")


if __name__ == "__main__":
    main()
