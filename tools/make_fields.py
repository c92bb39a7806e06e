#!/usr/bin/env python3
"""Writes the arena layouts under assets/fields/: tiles on a grid, ground groups from the edge inwards,
start points. Run it again after changing a layout; the output is committed."""
import json
import math
import os

TILE = 2.0  # world units between tile centres; a tile is TILE × 1 × TILE
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "fields")


def ring_groups(tiles, dist):
    """Groups of tiles by distance from the middle, the outermost group first."""
    buckets = {}
    for t in tiles:
        buckets.setdefault(dist(t), []).append(t)
    return [sorted(buckets[d]) for d in sorted(buckets, reverse=True)]


def circle_points(count, radius, phase=0.0):
    return [[round(radius * math.cos(phase + 2 * math.pi * i / count), 3),
             round(radius * math.sin(phase + 2 * math.pi * i / count), 3)] for i in range(count)]


HEX_R = 1.2  # centre-to-corner of a ring tile; hexes with corners on x tile a flat-topped grid


def hex_centre(c):
    col, row = c
    return [round(col * 1.5 * HEX_R, 4), round((row + (0.5 if col % 2 else 0.0)) * math.sqrt(3) * HEX_R, 4)]


def write(name, cells, groups_of_cells, start_points, shape="box"):
    names = {c: "T_%d_%d" % c for c in cells}
    size = [TILE, 1.0, TILE] if shape == "box" else [2 * HEX_R, 1.0, round(math.sqrt(3) * HEX_R, 4)]
    centre = (lambda c: [c[0] * TILE, c[1] * TILE]) if shape == "box" else hex_centre
    data = {
        "tileSize": size,
        "shape": shape,
        "tiles": [{"name": names[c], "x": centre(c)[0], "z": centre(c)[1]} for c in sorted(cells)],
        "groups": [[names[c] for c in g] for g in groups_of_cells],
        "startPoints": start_points,
    }
    assert sum(len(g) for g in data["groups"]) == len(cells)
    assert all(data["groups"]), name + " has an empty ground group"
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def cheb(c):
    return max(abs(c[0]), abs(c[1]))


def euclid(c):
    return int(math.floor(math.hypot(c[0], c[1]) + 0.5))


def main():
    os.makedirs(OUT, exist_ok=True)
    square = [(x, z) for x in range(-3, 4) for z in range(-3, 4)]
    write("Square", square, ring_groups(square, cheb), circle_points(6, 2.2 * TILE, math.pi / 6))

    cross = [(x, z) for x in range(-4, 5) for z in range(-4, 5) if abs(x) <= 1 or abs(z) <= 1]
    write("Cross", cross, ring_groups(cross, cheb),
          [[3.5 * TILE, 0], [-3.5 * TILE, 0], [0, 3.5 * TILE], [0, -3.5 * TILE],
           [1.0 * TILE, 1.0 * TILE], [-1.0 * TILE, -1.0 * TILE], [2.0 * TILE, -0.5 * TILE], [-2.0 * TILE, 0.5 * TILE]])

    def hex_dist(c):
        x, z = hex_centre(c)
        return math.hypot(x, z) / TILE

    ring = [(x, z) for x in range(-7, 8) for z in range(-7, 8) if 2.6 <= hex_dist((x, z)) <= 5.0]
    write("Ring", ring, ring_groups(ring, lambda c: int(math.floor(hex_dist(c) + 0.5))), circle_points(8, 3.8 * TILE),
          shape="hex")

    island_centres = [(0, 0), (4, 0), (-4, 0), (0, 4), (0, -4)]
    islands = set()
    for cx, cz in island_centres:
        for x in range(cx - 1, cx + 2):
            for z in range(cz - 1, cz + 2):
                islands.add((x, z))
    for cx, cz in island_centres[1:]:
        islands.add((cx // 2, cz // 2))  # a one-tile bridge between the middle and each outer island
    islands = sorted(islands)
    write("Islands", islands, ring_groups(islands, euclid),
          [[4 * TILE, 0], [-4 * TILE, 0], [0, 4 * TILE], [0, -4 * TILE], [0.5 * TILE, 0.5 * TILE],
           [-0.5 * TILE, -0.5 * TILE]])

    grand = [(x, z) for x in range(-6, 7) for z in range(-6, 7) if math.hypot(x, z) <= 6.6]
    write("Grand", grand, ring_groups(grand, euclid), circle_points(14, 4.5 * TILE))


if __name__ == "__main__":
    main()
