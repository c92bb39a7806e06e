#!/usr/bin/env python3
"""Renders the cross-promotion banner's looping movies and the decoder test's counting clip.

Each movie is a small animated card drawn here frame by frame (pure Python, no image libraries) and
encoded by the ffmpeg command as VP8 in WebM, which the game decodes with libwebm and libvpx. The last
frame leads smoothly into the first, so the banner loops without a jump.

    tools/make_movies.py                 # every movie of assets/master/ViralBannerMaster.csv
    tools/make_movies.py --test-clip F   # the 8-frame counting clip the decoder test reads
"""
import argparse
import csv
import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH, HEIGHT = 192, 108
FPS = 20
SECONDS = 3


def hex_rgb(value):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 3)

    def gradient(self, top, bottom):
        for y in range(self.height):
            row = bytes(mix(top, bottom, y / (self.height - 1))) * self.width
            self.pixels[y * self.width * 3:(y + 1) * self.width * 3] = row

    def rect(self, x0, y0, x1, y1, color):
        x0, x1 = max(0, int(x0)), min(self.width, int(x1))
        y0, y1 = max(0, int(y0)), min(self.height, int(y1))
        if x0 >= x1:
            return
        row = bytes(color) * (x1 - x0)
        for y in range(y0, y1):
            start = (y * self.width + x0) * 3
            self.pixels[start:start + len(row)] = row

    def disc(self, cx, cy, r, color):
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 1)):
            dy = y - cy
            if dy * dy > r * r:
                continue
            half = math.sqrt(r * r - dy * dy)
            self.rect(cx - half, y, cx + half + 1, y + 1, color)

    def star(self, cx, cy, r, color):
        # A plus with a smaller cross: reads as a twinkle at this size.
        self.rect(cx - r, cy - r / 4, cx + r, cy + r / 4, color)
        self.rect(cx - r / 4, cy - r, cx + r / 4, cy + r, color)
        self.disc(cx, cy, r / 2, color)


def tofu_tower(c, phase):
    """Soft tofu blocks drop onto a tower on a pink card; the tower slides down one block per loop."""
    c.gradient(hex_rgb(0xFFD1DC), hex_rgb(0xFF9BB3))
    c.rect(0, 96, WIDTH, HEIGHT, hex_rgb(0xC0607A))
    block_w, block_h = 36, 14
    shift = phase * block_h  # the whole tower sinks by one block per loop
    for i in range(5):
        y = 96 - (i + 1) * block_h + shift
        x = 78 + (6 if i % 2 else -6)
        c.rect(x, y, x + block_w, y + block_h - 2, hex_rgb(0xFFFDF5))
        c.rect(x, y + block_h - 4, x + block_w, y + block_h - 2, hex_rgb(0xE8DCC0))
    fall = min(1.0, phase * 1.6)
    y = -block_h + (96 - 6 * block_h + shift + block_h) * fall
    x = 78 + (6 if 5 % 2 else -6)
    c.rect(x, y, x + block_w, y + block_h - 2, hex_rgb(0xFFFDF5))
    c.disc(40, 30, 10 + 2 * math.sin(phase * 2 * math.pi), hex_rgb(0xFFF3B0))


def koi_pond(c, phase):
    """Two koi circle a round pond under drifting lily pads."""
    c.gradient(hex_rgb(0x6FD3C8), hex_rgb(0x2E86AB))
    for k, color in ((0, 0xFF7F2A), (1, 0xFFFFFF)):
        a = 2 * math.pi * (phase + k / 2)
        for seg in range(6):
            b = a - seg * 0.18
            r = 9 - seg * 1.2
            c.disc(96 + 50 * math.cos(b), 54 + 30 * math.sin(b), r, hex_rgb(color if seg % 2 == 0 else 0xFFB36B))
    for i in range(3):
        b = 2 * math.pi * (i / 3 - phase / 3)
        c.disc(96 + 70 * math.cos(b), 54 + 40 * math.sin(b), 8, hex_rgb(0x7BC96F))


def star_courier(c, phase):
    """A parcel rocket crosses a night sky of twinkling stars."""
    c.gradient(hex_rgb(0x1B2A5A), hex_rgb(0x5B4B9A))
    for i in range(9):
        x, y = (i * 53) % WIDTH, (i * 31) % 90 + 6
        glow = 0.5 + 0.5 * math.sin(2 * math.pi * (phase * 2 + i / 9))
        c.star(x, y, 1.5 + 2 * glow, mix(hex_rgb(0x8090C0), hex_rgb(0xFFF6C8), glow))
    x = -30 + (WIDTH + 60) * phase
    y = 60 + 12 * math.sin(2 * math.pi * phase)
    c.rect(x - 30, y - 2, x - 14, y + 2, hex_rgb(0xFF8A00))
    c.rect(x - 14, y - 8, x + 10, y + 8, hex_rgb(0xF4E3C1))
    c.rect(x - 14, y - 1, x + 10, y + 1, hex_rgb(0xC9A97A))
    c.disc(x + 12, y, 8, hex_rgb(0xFF5A3C))


# Any other entry gets a card in its own colour with a bouncing ball.
def plain_card(seed):
    hue = (seed * 0.37) % 1.0
    top = tuple(int(255 * (0.6 + 0.4 * math.sin(2 * math.pi * (hue + k / 3)))) for k in range(3))

    def draw(c, phase):
        c.gradient(top, mix(top, (30, 30, 60), 0.5))
        c.disc(96 + 60 * math.sin(2 * math.pi * phase), 70 - 30 * abs(math.sin(2 * math.pi * phase)), 12,
               hex_rgb(0xFFFFFF))

    return draw


CARDS = {"TofuTower": tofu_tower, "KoiPond": koi_pond, "StarCourier": star_courier}


def encode(path, frames, width, height, fps, quality):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    command = ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
               f"{width}x{height}", "-r", str(fps), "-i", "-", "-an", "-c:v", "libvpx", "-b:v", "0", "-crf",
               str(quality), "-g", str(fps), "-auto-alt-ref", "0", "-pix_fmt", "yuv420p", "-fflags", "+bitexact",
               "-flags:v", "+bitexact", path]
    encoder = subprocess.Popen(command, stdin=subprocess.PIPE)
    for frame in frames:
        encoder.stdin.write(frame)
    encoder.stdin.close()
    if encoder.wait() != 0:
        sys.exit(f"make_movies: ffmpeg failed for {path}")


def movie_frames(draw):
    count = FPS * SECONDS
    for i in range(count):
        c = Canvas(WIDTH, HEIGHT)
        draw(c, i / count)
        yield bytes(c.pixels)


def counting_frames():
    # Frame n is one flat grey level, 16 + 32 n: far enough apart to survive the lossy codec.
    for n in range(8):
        yield bytes([16 + 32 * n]) * (32 * 32 * 3)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--test-clip", metavar="FILE", help="write only the decoder test's counting clip")
    args = parser.parse_args()
    if args.test_clip:
        encode(args.test_clip, counting_frames(), 32, 32, 10, 4)
        return
    with open(os.path.join(ROOT, "assets", "master", "ViralBannerMaster.csv"), encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    for row in rows:
        name = row["movieName"]
        draw = CARDS.get(name) or plain_card(int(row["id"]))
        out = os.path.join(ROOT, "assets", "ViralBanner", name + ".webm")
        encode(out, movie_frames(draw), WIDTH, HEIGHT, FPS, 20)
        print(f"make_movies: {os.path.relpath(out, ROOT)}")


if __name__ == "__main__":
    main()
