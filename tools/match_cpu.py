#!/usr/bin/env python3
"""Thread CPU per 45 s of play of whole pilot matches, each from a fresh data folder.

    tools/match_cpu.py [--binary build/skirmora] [--baseline OTHER_BINARY] [--matches 60] [--seed 1]
                       [--field Field/Grand] [--assets DIR]

Match i plays seed SEED+i with `--headless --bot --matches 1 --stats` and a data folder made for it
alone, so every match starts from the first-run profile (a reused folder changes the enemies after three
plays). The figure read is the game thread's CPU time per 45 s of play that --stats prints; the wall
time (which also holds the end-of-match save's syncs) is shown beside it. With --baseline the two
binaries play the same seeds one after the other, the order swapped every match, so both see the same
load of the machine; the ratio is new / baseline of the medians and the median of the per-seed ratios.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

STATS = re.compile(
    r"thread CPU ms [0-9.]+ \(([0-9.]+) per 45 s\), wall ms [0-9.]+ \(([0-9.]+) per 45 s\)")


def parse_stats(stderr):
    """(cpu, wall) per 45 s from the last --stats line of a run's standard error, None when absent."""
    found = None
    for line in stderr.splitlines():
        m = STATS.search(line)
        if m:
            found = (float(m.group(1)), float(m.group(2)))
    return found


def spread(values):
    """(min, median, max) of a non-empty list."""
    return min(values), statistics.median(values), max(values)


def default_assets(binary):
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(os.path.dirname(here), "assets")


def play(binary, seed, field, assets):
    with tempfile.TemporaryDirectory(prefix="skirmora-match-cpu-") as data:
        args = [binary, "--headless", "--bot", "--matches", "1", "--seed", str(seed), "--field", field,
                "--stats", "--data-dir", os.path.join(data, "fresh"), "--assets", assets]
        run = subprocess.run(args, capture_output=True, text=True)
    figures = parse_stats(run.stderr)
    if run.returncode != 0 or figures is None:
        sys.exit(f"match_cpu: {' '.join(args)} failed (exit {run.returncode}):\n{run.stderr}")
    return figures


def report(name, runs):
    cpu = spread([c for c, _ in runs])
    wall = spread([w for _, w in runs])
    return (f"{name}: thread CPU ms per 45 s min {cpu[0]:.1f} median {cpu[1]:.1f} max {cpu[2]:.1f}; "
            f"wall ms per 45 s min {wall[0]:.1f} median {wall[1]:.1f} max {wall[2]:.1f} "
            f"({len(runs)} matches)")


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--binary", default="build/skirmora")
    p.add_argument("--baseline", help="a second binary to play the same seeds, interleaved")
    p.add_argument("--matches", type=int, default=60)
    p.add_argument("--seed", type=int, default=1, help="seed of the first match")
    p.add_argument("--field", default="Field/Grand")
    p.add_argument("--assets", help="asset folder (default: the one beside this tool)")
    a = p.parse_args(argv)
    if a.matches < 1:
        p.error("--matches needs at least 1")
    assets = a.assets or default_assets(a.binary)
    new, old = [], []
    for i in range(a.matches):
        seed = a.seed + i
        if a.baseline is None:
            new.append(play(a.binary, seed, a.field, assets))
        elif i % 2 == 0:
            new.append(play(a.binary, seed, a.field, assets))
            old.append(play(a.baseline, seed, a.field, assets))
        else:
            old.append(play(a.baseline, seed, a.field, assets))
            new.append(play(a.binary, seed, a.field, assets))
    print(report(a.binary, new))
    if old:
        print(report(a.baseline, old))
        medians = statistics.median([c for c, _ in new]) / statistics.median([c for c, _ in old])
        per_seed = statistics.median([n[0] / o[0] for n, o in zip(new, old)])
        print(f"ratio new/baseline of thread CPU: medians {medians:.3f}, median per seed {per_seed:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
