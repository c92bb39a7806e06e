#!/usr/bin/env python3
"""Writes one bullet file per character row of assets/master/CharaMaster.csv (assets/bullet/<Name>.json,
coloured by the row's bulletColor) and refreshes the Bullet/* addresses of assets/catalog.json. Run it
again after changing the table; the output is committed."""
import csv
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# The reach of an uncharged-to-full bullet is this times its charge (0.5 .. 3).
COLLIDER_RADIUS = 0.3
WHITE = "#FFFFFF"


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def bullet(color):
    glow = mix(color, WHITE, 0.35)
    return {
        "colliderRadius": COLLIDER_RADIUS,
        "lifeTime": 10,
        "destroyDuration": 4,
        "hitSe": "Hit",
        # A glowing orb in front of the character, sparks rising from it.
        "charge": {
            "orb": {"radius": COLLIDER_RADIUS, "color": color, "emission": glow},
            "emitters": [{
                "rateOverTime": 14, "lifetime": [0.35, 0.7], "speed": [0.5, 1.1], "size": [0.05, 0.11],
                "sizeEndFactor": 0.2, "colorStart": WHITE + "FF", "colorEnd": color + "00",
                "shape": "cone", "shapeRadius": 0.22, "coneAngle": 25, "sprite": "spark",
                "gravity": [0, 0.8, 0], "worldSpace": True, "maxParticles": 32}],
        },
        # The orb in flight with a short trail.
        "projectile": {
            "orb": {"radius": COLLIDER_RADIUS, "color": color, "emission": glow},
            "emitters": [{
                "rateOverTime": 40, "lifetime": [0.18, 0.28], "speed": [0.0, 0.1], "size": [0.22, 0.3],
                "sizeEndFactor": 0.1, "colorStart": glow + "CC", "colorEnd": color + "00",
                "shape": "sphere", "shapeRadius": 0.12, "sprite": "circle", "worldSpace": True,
                "maxParticles": 24}],
        },
        # A burst of stars and a ring.
        "hit": {
            "emitters": [
                {"duration": 0.6, "looping": False, "rateOverTime": 0, "burstCount": 14,
                 "lifetime": [0.35, 0.6], "speed": [2.5, 4.5], "size": [0.14, 0.24], "sizeEndFactor": 0.3,
                 "colorStart": WHITE + "FF", "colorEnd": color + "00", "shape": "sphere", "shapeRadius": 0.1,
                 "spin": [-6, 6], "drag": 2.5, "sprite": "star", "maxParticles": 16},
                {"duration": 0.5, "looping": False, "rateOverTime": 0, "burstCount": 1,
                 "lifetime": [0.35, 0.35], "speed": [0, 0], "size": [0.4, 0.4], "sizeEndFactor": 4.0,
                 "colorStart": glow + "FF", "colorEnd": color + "00", "shape": "point", "sprite": "ring",
                 "maxParticles": 1}],
        },
        # Stars on the character that was hit.
        "damaged": {
            "emitters": [{
                "duration": 0.5, "looping": False, "rateOverTime": 0, "burstCount": 8,
                "lifetime": [0.3, 0.5], "speed": [1.2, 2.2], "size": [0.12, 0.2], "sizeEndFactor": 0.3,
                "colorStart": WHITE + "FF", "colorEnd": glow + "00", "shape": "sphere", "shapeRadius": 0.2,
                "sprite": "star", "worldSpace": False, "maxParticles": 8}],
        },
    }


def main():
    with open(os.path.join(ROOT, "master", "CharaMaster.csv"), encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    os.makedirs(os.path.join(ROOT, "bullet"), exist_ok=True)
    for row in rows:
        name = row["bulletResourceName"].split("/", 1)[1]
        with open(os.path.join(ROOT, "bullet", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(bullet(row["bulletColor"].upper()), f, indent=2)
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
