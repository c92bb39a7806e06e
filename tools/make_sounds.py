#!/usr/bin/python3
"""The game's synthesizer: renders one theme per character row of assets/master/CharaMaster.csv and every
sound effect to Ogg Vorbis under assets/sound, writes their sound files (the themes' loop points in
assets/sound/bgm/<Name>Theme.json, the effects in assets/sound/se/<Name>.json) and refreshes the
"<charaResourceName>Theme" addresses of assets/catalog.json. Deterministic: the same script gives the same
files. Needs python3-numpy, python3-soundfile and oggenc (vorbis-tools). Run it again after a change;
the output is committed."""
import csv
import json
import os
import subprocess
import tempfile

import numpy as np
import soundfile as sf

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SR = 44100
BEATS_PER_BAR = 4
# Tempos whose beat is a whole number of samples at 44.1 kHz, so every bar line is a sample position.
TEMPOS = [100, 105, 112, 120, 125, 126, 135, 140, 144, 147, 150, 168, 175]
SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}
# Chord roots as scale degrees, two bars each over the eight-bar loop section.
PROGRESSIONS = [[0, 5, 3, 4], [0, 3, 4, 0], [5, 3, 0, 4], [0, 4, 5, 3], [0, 6, 5, 4], [3, 4, 0, 0]]
NOTE_RELEASE = 0.35  # seconds; every note dies out within a bar, so a bar's sound depends on it and the one before


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---- oscillators and envelopes ----

def osc(wave, freq, n, phase=0.0, vibrato=0.0):
    t = np.arange(n) / SR
    f = freq * (1 + vibrato * np.sin(2 * np.pi * 5.5 * t)) if vibrato else np.full(n, freq)
    ph = phase + np.cumsum(f) / SR
    x = ph % 1.0
    if wave == "sine":
        return np.sin(2 * np.pi * ph)
    if wave == "tri":
        return 4 * np.abs(x - 0.5) - 1
    if wave == "square":
        return np.tanh(6 * np.sin(2 * np.pi * ph)) * 0.7
    if wave == "saw":  # the first eight harmonics: bright without aliasing
        return sum(np.sin(2 * np.pi * k * ph) / k for k in range(1, 9)) * 0.55
    if wave == "pulse":
        return np.where(x < 0.25, 0.6, -0.2)
    if wave == "organ":
        return (np.sin(2 * np.pi * ph) + 0.5 * np.sin(4 * np.pi * ph) + 0.25 * np.sin(8 * np.pi * ph)) / 1.75
    if wave == "bell":
        return (np.sin(2 * np.pi * ph) + 0.4 * np.sin(2 * np.pi * 2.76 * ph) * np.exp(-t * 6)) / 1.4
    raise ValueError(wave)


def adsr(n, attack, decay, sustain, release_n):
    """Envelope of a note held for n samples, followed by release_n samples of release."""
    env = np.empty(n + release_n)
    a = max(1, int(attack * SR))
    d = max(1, int(decay * SR))
    idx = np.arange(n)
    held = np.where(idx < a, idx / a, sustain + (1 - sustain) * np.exp(-(idx - a) / d))
    env[:n] = held
    last = held[-1] if n else 0.0
    env[n:] = last * np.exp(-np.arange(release_n) / (0.08 * SR))
    env[n:] *= np.linspace(1, 0, release_n) if release_n else 1
    return env


def lowpass(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / SR)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):  # effects only: a few thousand samples
        acc = (1 - a) * x[i] + a * acc
        y[i] = acc
    return y


def note(wave, m, dur_n, amp, attack=0.005, decay=0.15, sustain=0.6, vibrato=0.0):
    rel = int(NOTE_RELEASE * SR * 0.6)
    env = adsr(dur_n, attack, decay, sustain, rel)
    return osc(wave, midi_hz(m), len(env), vibrato=vibrato) * env * amp


# ---- drums (noise from a seeded generator, so every run is the same) ----

def kick(rng, amp=0.9):
    n = int(0.3 * SR)
    t = np.arange(n) / SR
    f = 45 + 95 * np.exp(-t * 30)
    return np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t * 11) * amp


def snare(rng, amp=0.5):
    n = int(0.22 * SR)
    t = np.arange(n) / SR
    noise = rng.standard_normal(n)
    noise = noise - np.concatenate([[0], noise[:-1]]) * 0.6
    return (noise * 0.6 * np.exp(-t * 22) + np.sin(2 * np.pi * 185 * t) * np.exp(-t * 30)) * amp


def hat(rng, amp=0.18, open_=False):
    n = int((0.2 if open_ else 0.05) * SR)
    t = np.arange(n) / SR
    noise = rng.standard_normal(n)
    noise = np.diff(noise, prepend=0)
    return noise * np.exp(-t * (14 if open_ else 70)) * amp * 0.5


# ---- the themes ----

class Track:
    def __init__(self, n):
        self.l = np.zeros(n)
        self.r = np.zeros(n)

    def add(self, at, sig, pan=0.0):
        end = min(len(self.l), at + len(sig))
        if end <= at:
            return
        s = sig[: end - at]
        self.l[at:end] += s * (1 - max(pan, 0))
        self.r[at:end] += s * (1 + min(pan, 0))


def theme_plan(index, name):
    rng = np.random.default_rng(1000 + index)
    scale_name = ["major", "minor", "dorian", "mixolydian"][index % 4]
    return {
        "name": name,
        "bpm": TEMPOS[index % len(TEMPOS)],
        "root": 57 + (index * 5) % 12,  # A3 and up by fourths: every theme in its own key
        "scale": SCALES[scale_name],
        "progression": PROGRESSIONS[index % len(PROGRESSIONS)],
        "lead": ["square", "saw", "tri", "pulse", "organ", "bell", "sine"][index % 7],
        "bass": ["tri", "saw", "square", "sine"][(index // 2) % 4],
        "pad": ["organ", "tri", "sine"][index % 3],
        "swing": (index % 3) == 2,
        "four_floor": index % 2 == 0,
        "rng": rng,
    }


def degree_midi(plan, degree, octave=0):
    scale = plan["scale"]
    return plan["root"] + 12 * (octave + degree // 7) + scale[degree % 7]


def make_melody(plan, bars):
    """Per bar a list of (beat offset, length in beats, scale degree or None for rest)."""
    rng = plan["rng"]
    rhythms = [
        [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)],
        [(0, 1.5), (1.5, 0.5), (2, 2)],
        [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
        [(0, 2), (2, 1), (3, 1)],
        [(0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
    ]
    phrase = []
    degree = 7
    for bar in range(bars // 2):
        chord = plan["progression"][(bar // 2) % 4]
        rhythm = rhythms[int(rng.integers(len(rhythms)))]
        notes = []
        for i, (at, length) in enumerate(rhythm):
            if i == 0:
                degree = chord + 7 + int(rng.choice([0, 2, 4]))  # a chord tone on the bar's first note
            else:
                degree += int(rng.choice([-2, -1, -1, 1, 1, 2]))
            degree = max(4, min(14, degree))
            notes.append((at, length, degree))
        phrase.append(notes)
    # The second half answers the first: same rhythm, its last notes moved towards the chord.
    answer = []
    for bar, notes in enumerate(phrase):
        chord = plan["progression"][((bar + len(phrase)) // 2) % 4]
        moved = [(a, l, d + (1 if k == len(notes) - 1 else 0)) for k, (a, l, d) in enumerate(notes)]
        if bar == len(phrase) - 1:
            moved = [(a, l, d) for (a, l, d) in moved if a < 2] + [(2, 2, chord + 7)]
        answer.append(moved)
    return phrase + answer


def render_bar(plan, track, start, bar_index, melody_bar, beat_n, rng, intro=False, drums=True):
    chord = plan["progression"][(bar_index // 2) % 4]
    bar_n = beat_n * BEATS_PER_BAR
    # Pad: the chord held for the bar.
    for k, deg in enumerate([chord, chord + 2, chord + 4]):
        sig = note(plan["pad"], degree_midi(plan, deg, 0), bar_n - beat_n // 4, 0.07, attack=0.08, decay=0.5,
                   sustain=0.7)
        track.add(start, sig, pan=(-0.3, 0.0, 0.3)[k])
    # Bass: root on the beats, the fifth on the off-beat of beat 3.
    for b in range(BEATS_PER_BAR):
        deg = chord + (4 if b == 2 else 0)
        sig = note(plan["bass"], degree_midi(plan, deg, -2), int(beat_n * 0.8), 0.22, decay=0.1, sustain=0.5)
        track.add(start + b * beat_n, sig)
    if not intro and melody_bar:
        for at, length, deg in melody_bar:
            off = at
            if plan["swing"] and (at * 2) % 2 == 1:
                off += 0.16
            sig = note(plan["lead"], degree_midi(plan, deg, 0), int(length * beat_n * 0.9), 0.16,
                       vibrato=0.004 if length >= 1 else 0.0)
            track.add(start + int(off * beat_n), sig, pan=0.1)
    if drums:
        for b in range(BEATS_PER_BAR):
            at = start + b * beat_n
            if plan["four_floor"] or b in (0, 2):
                track.add(at, kick(rng))
            if b in (1, 3):
                track.add(at, snare(rng), pan=0.05)
            track.add(at, hat(rng), pan=-0.2)
            track.add(at + beat_n // 2, hat(rng, open_=(b == 3)), pan=-0.2)


def render_theme(plan):
    beat_n = SR * 60 // plan["bpm"]
    assert beat_n * plan["bpm"] == SR * 60
    bar_n = beat_n * BEATS_PER_BAR
    loop_bars = 8
    melody = make_melody(plan, loop_bars)
    # Intro: a bar of pad and bass, then the loop's last bar, so what leads into the loop section is the
    # same at its start as at its end. Tail: the loop's first beat again, then the final chord.
    intro_bars = 2
    total = (intro_bars + loop_bars) * bar_n + beat_n + int(1.6 * SR)
    track = Track(total)
    # Drum noise per bar comes from a generator seeded by the bar's place in the loop, so the intro's last
    # bar and the loop's last bar are the same samples.
    def bar_rng(loop_bar):
        return np.random.default_rng(plan["bpm"] * 100 + loop_bar)

    render_bar(plan, track, 0, loop_bars - 1, None, beat_n, bar_rng(99), intro=True, drums=False)
    render_bar(plan, track, bar_n, loop_bars - 1, melody[-1], beat_n, bar_rng(loop_bars - 1))
    for b in range(loop_bars):
        render_bar(plan, track, (intro_bars + b) * bar_n, b, melody[b], beat_n, bar_rng(b))
    # The tail: the loop's first bar cut after one beat (what plays across the end loop point), then the
    # tonic chord ringing out.
    tail_at = (intro_bars + loop_bars) * bar_n
    tail = Track(bar_n + int(NOTE_RELEASE * SR))
    render_bar(plan, tail, 0, 0, melody[0], beat_n, bar_rng(0))
    fade = np.ones(len(tail.l))
    fade[beat_n:] = 0
    fade[beat_n:beat_n + int(0.05 * SR)] = np.linspace(1, 0, int(0.05 * SR))
    span = min(len(fade), total - tail_at)
    track.l[tail_at:tail_at + span] += (tail.l * fade)[:span]
    track.r[tail_at:tail_at + span] += (tail.r * fade)[:span]
    end_at = tail_at + beat_n
    for k, deg in enumerate([0, 2, 4, 7]):
        sig = note(plan["pad"], degree_midi(plan, deg, 0), int(0.9 * SR), 0.1, attack=0.01, decay=0.4,
                   sustain=0.4)
        track.add(end_at, sig, pan=(-0.3, -0.1, 0.1, 0.3)[k])
    track.add(end_at, kick(np.random.default_rng(7)))
    out = np.stack([track.l, track.r], axis=1)
    out *= 0.85 / max(np.max(np.abs(out)), 1e-9)
    return out, intro_bars * bar_n, (intro_bars + loop_bars) * bar_n


def seconds_for(samples):
    """The single-precision seconds that give back exactly `samples` when multiplied by the rate and cut."""
    t = np.float32(samples / SR)
    while int(np.float32(t) * np.float32(SR)) < samples:
        t = np.nextafter(t, np.float32(1e9))
    while int(np.float32(t) * np.float32(SR)) > samples:
        t = np.nextafter(t, np.float32(0))
    return float(t)


# ---- effects (mono) ----

def env_exp(n, rate):
    return np.exp(-np.arange(n) / SR * rate)


def chirp(f0, f1, dur, wave="sine", curve="exp"):
    n = int(dur * SR)
    t = np.linspace(0, 1, n)
    f = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
    ph = np.cumsum(f) / SR
    if wave == "square":
        return np.tanh(5 * np.sin(2 * np.pi * ph)) * 0.7
    if wave == "tri":
        return 4 * np.abs(ph % 1 - 0.5) - 1
    return np.sin(2 * np.pi * ph)


def effects():
    rng = np.random.default_rng(42)
    fx = {}
    n = int(0.16 * SR)
    fx["Shot"] = (chirp(900, 260, 0.16, "square") * env_exp(n, 18) * 0.6
                  + rng.standard_normal(n) * env_exp(n, 60) * 0.15)
    n = int(0.8 * SR)
    fx["Charge"] = chirp(220, 880, 0.8, "tri") * np.linspace(0.2, 0.6, n) * (1 + 0.2 * np.sin(np.arange(n) / SR * 2 * np.pi * 9))
    fx["Charge"][-int(0.03 * SR):] *= np.linspace(1, 0, int(0.03 * SR))
    n = int(0.3 * SR)
    noise = rng.standard_normal(n)
    fx["Hit"] = chirp(170, 55, 0.3) * env_exp(n, 12) * 0.9 + lowpass(noise, 2500) * env_exp(n, 35) * 0.9
    n = int(0.45 * SR)
    t = np.arange(n) / SR
    metal = sum(np.sin(2 * np.pi * f * t) * a for f, a in [(1230, 0.5), (1795, 0.35), (2460, 0.3), (3310, 0.2)])
    fx["Clash"] = metal * env_exp(n, 9) * 0.5 + rng.standard_normal(n) * env_exp(n, 90) * 0.4
    n = int(0.75 * SR)
    boom = chirp(90, 35, 0.75) * env_exp(n, 5) * 0.7
    fx["KnockOut"] = chirp(1400, 180, 0.75, "tri") * env_exp(n, 2.5) * 0.45 + boom
    beep = chirp(880, 880, 0.08, "square") * env_exp(int(0.08 * SR), 10) * 0.45
    gap = np.zeros(int(0.07 * SR))
    fx["TileWarning"] = np.concatenate([beep, gap, beep])
    n = int(0.9 * SR)
    rumble = lowpass(rng.standard_normal(n), 300) * 2.2
    fx["TileSinking"] = (rumble + chirp(120, 50, 0.9) * 0.4) * np.minimum(1, np.arange(n) / (0.05 * SR)) * env_exp(n, 3)

    def bell_note(m, dur, amp=0.35):
        k = int(dur * SR)
        tt = np.arange(k) / SR
        f = midi_hz(m)
        return (np.sin(2 * np.pi * f * tt) + 0.3 * np.sin(2 * np.pi * 2 * f * tt)) * np.exp(-tt * 5) * amp

    def seq(notes, step):
        total = int((len(notes) - 1) * step * SR) + max(len(s) for s in notes)
        out = np.zeros(total)
        for i, s in enumerate(notes):
            at = int(i * step * SR)
            out[at:at + len(s)] += s
        return out

    fx["Ready"] = seq([bell_note(76, 0.5), bell_note(76, 0.5)], 0.18)
    fx["Go"] = seq([bell_note(m, 0.7, 0.3) for m in (72, 76, 79, 84)], 0.05)
    fx["Victory"] = seq([bell_note(m, 0.5 if i < 5 else 1.4, 0.3) for i, m in enumerate([67, 72, 76, 79, 76, 84])],
                        0.14)
    fx["Result"] = seq([bell_note(m, 0.9, 0.25) for m in (72, 79, 77, 76, 72)], 0.22)
    fx["ButtonOk"] = chirp(660, 990, 0.09, "tri") * env_exp(int(0.09 * SR), 25) * 0.5
    fx["ButtonSelect"] = chirp(880, 880, 0.06, "tri") * env_exp(int(0.06 * SR), 40) * 0.45
    fx["ButtonCancel"] = chirp(660, 415, 0.12, "tri") * env_exp(int(0.12 * SR), 20) * 0.5
    for k in fx:
        fx[k] = fx[k] * (0.8 / max(np.max(np.abs(fx[k])), 1e-9))
        fx[k][-32:] *= np.linspace(1, 0, 32)
    return fx


# Effects whose sound files route them to the "Se" group; every effect has the same settings otherwise.
SE_VOLUMES = {"TileSinking": 0.7, "TileWarning": 0.6, "Charge": 0.6}


def encode(samples, path, quality):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.wav")
        sf.write(wav, samples, SR, subtype="PCM_16")
        # A fixed stream serial keeps the file the same from run to run.
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "1", "-o", path, wav], check=True)


def main():
    with open(os.path.join(ROOT, "master", "CharaMaster.csv"), encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    os.makedirs(os.path.join(ROOT, "sound", "bgm"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "sound", "se"), exist_ok=True)
    for i, row in enumerate(rows):
        name = row["charaResourceName"].split("/", 1)[1] + "Theme"
        audio, intro, end = render_theme(theme_plan(i, name))
        encode(audio, os.path.join(ROOT, "sound", "bgm", name + ".ogg"), 0)
        doc = {"bgm": "bgm/%s.ogg" % name, "introLength": seconds_for(intro), "endLength": seconds_for(end),
               "volume": 0.8}
        with open(os.path.join(ROOT, "sound", "bgm", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")
    for name, samples in effects().items():
        encode(samples, os.path.join(ROOT, "sound", "se", name + ".ogg"), 2)
        doc = {"clip": "se/%s.ogg" % name, "localMixerGroup": "Se", "localVolume": SE_VOLUMES.get(name, 1.0)}
        with open(os.path.join(ROOT, "sound", "se", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")

    path = os.path.join(ROOT, "catalog.json")
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)["entries"]
    entries = {k: v for k, v in entries.items() if v.get("kind") != "bgm"}
    for row in rows:
        address = row["charaResourceName"] + "Theme"
        entries[address] = {"kind": "bgm", "file": "sound/bgm/%s.json" % address.split("/", 1)[1]}
    lines = ["  %s: %s" % (json.dumps(k), json.dumps(entries[k])) for k in sorted(entries)]
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"entries": {\n' + ",\n".join(lines) + "\n}}\n")


if __name__ == "__main__":
    main()
