#!/usr/bin/env python3
"""Writes the game's sounds (assets/sounds/*.wav), synthesised from sines.

Run it again after changing a sound; the WAV files are committed.
"""
import math
import os
import random
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 / peak
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))


def click():
    # A short, soft tick: a falling sine with a breath of noise.
    rnd = random.Random(7)
    n = int(RATE * 0.035)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 160)
        f = 2200 - 9000 * t
        out.append(env * (math.sin(2 * math.pi * f * t) + 0.25 * (rnd.random() * 2 - 1)))
    return out


def correct():
    # Two bell-like notes going up (E6, then B6), the second one ringing on.
    notes = [(1318.5, 0.0, 0.16), (1975.5, 0.09, 0.42)]
    n = int(RATE * 0.55)
    out = [0.0] * n
    for freq, start, length in notes:
        s0 = int(start * RATE)
        for i in range(int(length * RATE)):
            if s0 + i >= n:
                break
            t = i / RATE
            attack = min(1.0, t / 0.004)
            env = attack * math.exp(-t * 9)
            v = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * 2 * freq * t) * math.exp(-t * 20)
            out[s0 + i] += env * v
    fade = int(RATE * 0.03)
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("click.wav", click())
    write("correct.wav", correct())
