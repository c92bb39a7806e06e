#!/usr/bin/env python3
"""Writes assets/ads/creatives.json, the local ad networks' creatives: one full-screen card per playable
character and a short clip (a few timed frames) per cross-promotion entry, from the master tables.

Run from the repository root: tools/make_ad_creatives.py
"""
import csv
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MASTER = os.path.join(ROOT, "assets", "master")
OUT = os.path.join(ROOT, "assets", "ads", "creatives.json")

SHAPES = ["star", "circle", "ring", "coin"]


def darker(hex_colour, factor):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * factor), int(g * factor), int(b * factor))


def chara_cards():
    cards = []
    with open(os.path.join(MASTER, "CharaMaster.csv"), newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            cards.append({
                "id": "chara-" + row["name"].lower(),
                "kind": "card",
                "frames": [{
                    "seconds": 1.0,
                    "headline": row["name"],
                    "body": "SKIRMORA  Arena Battle",
                    "shape": SHAPES[int(row["id"]) % len(SHAPES)],
                    "background": darker(row["bodyColor"], 0.55),
                    "accent": row["bulletColor"],
                }],
            })
    return cards


def promotion_clips():
    clips = []
    palette = ["#3949AB", "#00897B", "#F4511E", "#8E24AA", "#6D4C41"]
    with open(os.path.join(MASTER, "ViralBannerMaster.csv"), newline="", encoding="utf-8") as f:
        for i, row in enumerate(csv.DictReader(f)):
            base = palette[i % len(palette)]
            clips.append({
                "id": "promo-" + row["movieName"].lower(),
                "kind": "clip",
                "frames": [
                    {"seconds": 0.8, "headline": row["name"], "body": "NEW GAME", "shape": "star",
                     "background": base, "accent": "#FFE066"},
                    {"seconds": 0.8, "headline": row["name"], "body": "PLAY FREE", "shape": "ring",
                     "background": darker(base, 0.7), "accent": "#FFFFFF"},
                    {"seconds": 0.8, "headline": row["name"], "body": "DOWNLOAD", "shape": "circle",
                     "background": darker(base, 0.5), "accent": "#FFC83D"},
                ],
            })
    return clips


def main():
    data = {"creatives": chara_cards() + promotion_clips()}
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
