#!/usr/bin/env python3
"""Plays pilot matches headless and sums up how the fights went, from the game's own trace.

    tools/combat_report.py --binary build/skirmora --field Field/Grand --seeds 1-60 [--enemy-level Weak]

Each seed is one run of one match with a fresh data folder (so its enemies are all Weak unless
--enemy-level says otherwise). Printed: the player's share of match time in Attacking, Attacking entries
that fired nothing, shots, hits and deaths per match, the pilot's results (survived to time-up, won,
median rank, survival time, match length) and every Attacking entry that followed neither a shot nor a
direct hit of the held bullet by the same character in the same or the previous frame.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

PLAY_TIME = 45.0


def seeds_of(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def run_one(binary, seed, field, level, matches):
    with tempfile.TemporaryDirectory() as data:
        trace = os.path.join(data, "trace.jsonl")
        cmd = [binary, "--headless", "--bot", "--matches", str(matches), "--seed", str(seed),
               "--data-dir", os.path.join(data, "profile"), "--trace", trace]
        if field:
            cmd += ["--field", field]
        if level:
            cmd += ["--enemy-level", level]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]


def split_matches(events):
    """Events from each match_start to its result, with the field that was loaded before it."""
    matches, current, field = [], None, None
    for e in events:
        kind = e["event"]
        if kind == "field":
            field = e["resource"]
        elif kind == "match_start":
            current = {"field": field, "events": []}
        if current is not None:
            current["events"].append(e)
            if kind == "result":
                matches.append(current)
                current = None
    return matches


def summarise(match):
    ev = match["events"]
    start = ev[0]["t"]
    end_event = next(e for e in ev if e["event"] == "match_end")
    end = end_event["t"]
    result = next(e for e in ev if e["event"] == "result")
    shots = {}  # (chara, frame)
    direct = set()
    for e in ev:
        if e["event"] == "shot":
            shots[(e["shooter"], e["frame"])] = True
        elif e["event"] == "direct_hit":
            direct.add((e["owner"], e["frame"]))
    attacking_time = 0.0
    entries = empty = 0
    violations = []
    open_at = {}
    for e in ev:
        kind = e["event"]
        if kind == "attacking" and e["t"] <= end:
            cid, frame = e["id"], e["frame"]
            explained = (cid, frame) in shots or (cid, frame) in direct or (cid, frame - 1) in direct
            if not explained:
                violations.append((match["field"], e["t"], cid))
            if cid == 1:
                entries += 1
                empty += 0 if e["fires"] else 1
                open_at[cid] = e["t"]
        elif kind == "attacking_end" and e["id"] == 1 and 1 in open_at:
            attacking_time += min(e["t"], end) - open_at.pop(1)
    if 1 in open_at:
        attacking_time += end - open_at.pop(1)
    died = next((e["t"] for e in ev if e["event"] == "chara_died" and e["id"] == 1), None)
    length = PLAY_TIME - end_event["timer"]
    return {
        "field": match["field"],
        "length": length,
        "duration": end - start,
        "attacking": attacking_time,
        "entries": entries,
        "empty": empty,
        "shots": sum(1 for e in ev if e["event"] == "shot" and e["shooter"] == 1),
        "hits": sum(1 for e in ev if e["event"] == "hit" and e["attacker"] == 1),
        "taken": sum(1 for e in ev if e["event"] == "hit" and e["target"] == 1),
        "deaths": sum(1 for e in ev if e["event"] == "chara_died"),
        "reason": end_event["reason"],
        "rank": result["rank"],
        "survival": (died - start) if died is not None else length,
        "violations": violations,
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default="build/skirmora")
    ap.add_argument("--field", default="")
    ap.add_argument("--enemy-level", default="")
    ap.add_argument("--seeds", default="1-60")
    ap.add_argument("--matches", type=int, default=1, help="matches per run (after the fourth, levels mix)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--json", action="store_true", help="one JSON line of totals instead of text")
    args = ap.parse_args()

    seeds = seeds_of(args.seeds)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda s: run_one(args.binary, s, args.field, args.enemy_level, args.matches),
                             seeds))
    rows = [summarise(m) for events in runs for m in split_matches(events)]
    if not rows:
        sys.exit("no match finished")
    n = len(rows)
    total = {
        "matches": n,
        "attacking_share": sum(r["attacking"] for r in rows) / sum(r["duration"] for r in rows),
        "attacking_s": sum(r["attacking"] for r in rows),
        "match_s": sum(r["duration"] for r in rows),
        "entries": sum(r["entries"] for r in rows),
        "empty_entries": sum(r["empty"] for r in rows),
        "shots_per_match": sum(r["shots"] for r in rows) / n,
        "hits_per_match": sum(r["hits"] for r in rows) / n,
        "hits_taken_per_match": sum(r["taken"] for r in rows) / n,
        "deaths_per_match": sum(r["deaths"] for r in rows) / n,
        "time_up": sum(1 for r in rows if r["reason"] == "time_up"),
        "won": sum(1 for r in rows if r["rank"] == 1),
        "player_out": sum(1 for r in rows if r["reason"] == "player_dead"),
        "median_length": statistics.median(r["length"] for r in rows),
        "median_rank": statistics.median(r["rank"] for r in rows),
        "mean_rank": sum(r["rank"] for r in rows) / n,
        "mean_survival": sum(r["survival"] for r in rows) / n,
        "violations": sum(len(r["violations"]) for r in rows),
    }
    if args.json:
        print(json.dumps(total))
        return
    for k, v in total.items():
        print(f"{k:22} {v:.3f}" if isinstance(v, float) else f"{k:22} {v}")
    for r in rows:
        for field, t, cid in r["violations"][:5]:
            print(f"unexplained Attacking: {field} t={t} chara={cid}")


if __name__ == "__main__":
    main()
