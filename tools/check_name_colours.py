#!/usr/bin/env python3
"""Checks the 14 name-label colours: distinct from each other for every kind of eye, readable on the tiles.

Each colour is taken as seen with normal vision and through the full-severity protanopia, deuteranopia and
tritanopia simulations of Machado, Oliveira and Fernandes (2009), applied in linear sRGB. Every pair is
compared with CIEDE2000 in CIELAB (D65); each colour's WCAG contrast ratio is taken against the tile tops
(#F4E3C1), where the labels float. With --min-delta-e / --min-contrast the check fails (exit 1) when any pair
or colour falls short; --search prints a palette found by the tool's own search.

  tools/check_name_colours.py assets/config/GameConfig.json --min-delta-e 12 --min-contrast 3
"""
import argparse
import itertools
import json
import math
import sys

TILE = "#F4E3C1"

# Linear-RGB simulation matrices, severity 1.0.
SIMULATIONS = {
    "normal": None,
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def parse_hex(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(rgb, kind):
    lin = [to_linear(c) for c in rgb]
    m = SIMULATIONS[kind]
    if m is None:
        return lin
    return [min(1.0, max(0.0, sum(m[r][k] * lin[k] for k in range(3)))) for r in range(3)]


def linear_to_lab(lin):
    r, g, b = lin
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1.0 / 3.0) if t > 216.0 / 24389.0 else (24389.0 / 27.0 * t + 16.0) / 116.0

    fx, fy, fz = f(x), f(y), f(z)
    return (116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz))


def ciede2000(lab1, lab2):
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    c_bar = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2.0
    g = 0.5 * (1.0 - math.sqrt(c_bar ** 7 / (c_bar ** 7 + 25.0 ** 7)))
    a1p, a2p = (1.0 + g) * a1, (1.0 + g) * a2
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360.0 if c1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360.0 if c2p else 0.0
    dl = L2 - L1
    dc = c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    else:
        dh = h2p - h1p
        if dh > 180.0:
            dh -= 360.0
        elif dh < -180.0:
            dh += 360.0
    dH = 2.0 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2.0))
    l_bar = (L1 + L2) / 2.0
    cp_bar = (c1p + c2p) / 2.0
    if c1p * c2p == 0:
        h_bar = h1p + h2p
    elif abs(h1p - h2p) <= 180.0:
        h_bar = (h1p + h2p) / 2.0
    elif h1p + h2p < 360.0:
        h_bar = (h1p + h2p + 360.0) / 2.0
    else:
        h_bar = (h1p + h2p - 360.0) / 2.0
    t = (1.0 - 0.17 * math.cos(math.radians(h_bar - 30.0)) + 0.24 * math.cos(math.radians(2.0 * h_bar)) +
         0.32 * math.cos(math.radians(3.0 * h_bar + 6.0)) - 0.20 * math.cos(math.radians(4.0 * h_bar - 63.0)))
    d_theta = 30.0 * math.exp(-(((h_bar - 275.0) / 25.0) ** 2))
    rc = 2.0 * math.sqrt(cp_bar ** 7 / (cp_bar ** 7 + 25.0 ** 7))
    sl = 1.0 + 0.015 * (l_bar - 50.0) ** 2 / math.sqrt(20.0 + (l_bar - 50.0) ** 2)
    sc = 1.0 + 0.045 * cp_bar
    sh = 1.0 + 0.015 * cp_bar * t
    rt = -math.sin(math.radians(2.0 * d_theta)) * rc
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dH / sh) ** 2 + rt * (dc / sc) * (dH / sh))


def self_check():
    # Pairs from Sharma, Wu and Dalal's CIEDE2000 test data; a slip in the formula shows here first.
    for lab1, lab2, expected in (((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
                                 ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
                                 ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644)):
        got = ciede2000(lab1, lab2)
        if abs(got - expected) > 1e-3:
            sys.exit("CIEDE2000 self-check failed: %s %s gave %.4f, not %.4f" % (lab1, lab2, got, expected))


def relative_luminance(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(rgb1, rgb2):
    hi, lo = sorted((relative_luminance(rgb1), relative_luminance(rgb2)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def labs_for(colours):
    return {kind: [linear_to_lab(simulate(c, kind)) for c in colours] for kind in SIMULATIONS}


def min_pair(labs):
    """The closest pair (distance, i, j) of one simulation's colours."""
    best = (float("inf"), -1, -1)
    for i, j in itertools.combinations(range(len(labs)), 2):
        d = ciede2000(labs[i], labs[j])
        if d < best[0]:
            best = (d, i, j)
    return best


def report(colours, names):
    tile = parse_hex(TILE)
    labs = labs_for(colours)
    worst = {}
    for kind in SIMULATIONS:
        d, i, j = min_pair(labs[kind])
        worst[kind] = d
        print("%-13s min dE2000 %5.1f  (id %d %s / id %d %s)" % (kind, d, i + 1, names[i], j + 1, names[j]))
    ratios = [contrast(c, tile) for c in colours]
    k = min(range(len(ratios)), key=ratios.__getitem__)
    print("%-13s min %.2f:1 against the tiles %s  (id %d %s)" % ("contrast", ratios[k], TILE, k + 1, names[k]))
    return min(worst.values()), ratios[k]


def search(count, min_contrast, rounds):
    """Colours from a grid of saturated hues dark enough for the tiles: a farthest-point start, then sweeps
    that widen the closest pairs (each pair measured in its worst view)."""
    tile = parse_hex(TILE)
    grid = []
    for h in range(0, 360, 5):
        for s in (0.7, 0.85, 1.0):
            for v in (0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0):
                c = hsv(h / 360.0, s, v)
                lab = linear_to_lab(simulate(c, "normal"))
                # Saturated and not so dark that it reads as black.
                if contrast(c, tile) >= min_contrast and math.hypot(lab[1], lab[2]) >= 30 and lab[0] >= 22:
                    grid.append(c)
    grid_labs = labs_for(grid)
    n = len(grid)
    dist = [[0.0] * n for _ in range(n)]
    for a in range(n):
        for b in range(a + 1, n):
            dist[a][b] = dist[b][a] = min(ciede2000(grid_labs[k][a], grid_labs[k][b]) for k in SIMULATIONS)

    # The player's id 1 stays in the blue family.
    first = max((i for i in range(n) if is_blue(grid[i])), key=lambda i: grid[i][2] - grid[i][0] - grid[i][1])
    picks = [first]
    # Nobody else may pass for the player's blue at a glance.
    normal = grid_labs["normal"]
    allowed = [i for i in range(n) if i == first or ciede2000(normal[i], normal[first]) >= 20]
    while len(picks) < count:
        picks.append(max(allowed, key=lambda i: min(dist[i][p] for p in picks)))

    def energy(ps):
        # Lower is better: the closest pairs first, compared as a sorted list (negated).
        return [-d for d in sorted(dist[a][b] for a, b in itertools.combinations(ps, 2))[:8]]

    # Sweeps over the slots, each taking any colour that widens the closest pairs, until none changes.
    best = energy(picks)
    for _ in range(rounds):
        changed = False
        for slot in range(1, count):
            for i in allowed:
                if i in picks:
                    continue
                trial = list(picks)
                trial[slot] = i
                e = energy(trial)
                if e < best:
                    picks, best, changed = trial, e, True
        if not changed:
            break
    return [grid[i] for i in picks]


def hsv(h, s, v):
    i = int(h * 6.0) % 6
    f = h * 6.0 - int(h * 6.0)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def is_blue(c):
    return c[2] > 0.6 and c[0] < 0.25 and 0.2 < c[1] < 0.55


def to_hex(c):
    return "#%02X%02X%02X" % tuple(int(round(x * 255)) for x in c)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("config", nargs="?", default="assets/config/GameConfig.json")
    parser.add_argument("--min-delta-e", type=float, help="fail below this CIEDE2000 distance in any view")
    parser.add_argument("--min-contrast", type=float, help="fail below this contrast ratio against the tiles")
    parser.add_argument("--search", action="store_true", help="print a palette from the search")
    parser.add_argument("--rounds", type=int, default=6, help="sweeps of the search")
    args = parser.parse_args()
    self_check()
    if args.search:
        palette = search(14, args.min_contrast or 3.0, args.rounds)
        report(palette, [to_hex(c) for c in palette])
        print(json.dumps({"charaNameColors": [to_hex(c) for c in palette]}, indent=2))
        return 0
    with open(args.config, encoding="utf-8") as f:
        names = json.load(f)["charaNameColors"]
    colours = [parse_hex(n) for n in names]
    delta_e, ratio = report(colours, names)
    failed = False
    if args.min_delta_e is not None and delta_e < args.min_delta_e:
        print("FAIL: two colours are closer than dE2000 %.1f in some view" % args.min_delta_e)
        failed = True
    if args.min_contrast is not None and ratio < args.min_contrast:
        print("FAIL: a colour has less than %.2f:1 contrast against the tiles" % args.min_contrast)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
