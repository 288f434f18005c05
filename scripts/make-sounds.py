#!/usr/bin/env python3
"""Synthesises the game's short sound clips into assets/audio/ as 16-bit mono WAV files.

Every clip is made from sine tones, noise and envelopes with fixed seeds, so running the script
again writes the same bytes. Run it after changing a recipe: python3 scripts/make-sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050


def envelope(i, n, attack=0.005, release=0.6):
    """Fast attack, exponential-ish release over the clip."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = (1.0 - i / n) ** (1.0 / max(release, 1e-3))
    return a * r


def tone(freq_from, freq_to, seconds, volume=0.6, harmonics=(1.0,), release=0.6):
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        f = freq_from + (freq_to - freq_from) * i / n
        phase += 2.0 * math.pi * f / RATE
        s = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics))
        out.append(volume * envelope(i, n, release=release) * s / sum(harmonics))
    return out


def noise(seconds, volume, seed, smooth=0.0, release=0.4):
    rng = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        last = last * smooth + rng.uniform(-1.0, 1.0) * (1.0 - smooth)
        out.append(volume * envelope(i, n, release=release) * last)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * gain * 32767)) for s in samples))


RECIPES = {
    # A tap on the field: a short bright chirp.
    "sfx_call": lambda: mix(tone(880, 1320, 0.09, 0.5, (1.0, 0.3)), noise(0.02, 0.15, 1)),
    # The box grabs: a soft wooden knock.
    "sfx_box": lambda: mix(tone(180, 110, 0.16, 0.7, (1.0, 0.5, 0.2), release=0.3),
                           noise(0.05, 0.3, 2, smooth=0.6, release=0.2)),
    # The hands swing: a breathy whoosh.
    "sfx_swing": lambda: noise(0.22, 0.6, 3, smooth=0.85, release=1.5),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "audio")
    os.makedirs(folder, exist_ok=True)
    for name, recipe in RECIPES.items():
        write(os.path.join(folder, name + ".wav"), recipe())
        print("wrote", os.path.join("assets", "audio", name + ".wav"))


if __name__ == "__main__":
    main()
