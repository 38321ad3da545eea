#!/usr/bin/env python3
"""Synthesises the engine's and the demo's sounds as WAV files under assets/Sounds.

Standard library only (math, random, wave). Each sound is a recipe in SOUNDS:
a duration and a function of time giving a sample in -1..1. Output: 16-bit
mono PCM at 22050 Hz. Random noise is seeded, so outputs are reproducible.

    python3 tools/synth_sounds.py [--out assets/Sounds] [--check]
"""
import asset_outputs
import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay):
    """Linear attack, exponential decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def click(t):
    return 0.7 * envelope(t, 0.002, 0.018) * math.sin(2 * math.pi * 1800 * t)


def pop(t):
    # A falling sine: a bubble.
    f = 900 - 500 * min(t / 0.12, 1.0)
    return 0.6 * envelope(t, 0.004, 0.05) * math.sin(2 * math.pi * f * t)


def chime(t):
    partials = [(880, 1.0), (1320, 0.5), (1760, 0.25)]
    s = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials) / 1.75
    return 0.5 * envelope(t, 0.005, 0.25) * s


def noise_burst(seed, low_decay, tone_hz):
    rng = random.Random(seed)
    state = {"lp": 0.0}

    def sample(t):
        n = rng.uniform(-1, 1)
        state["lp"] += (n - state["lp"]) * 0.35
        body = math.sin(2 * math.pi * tone_hz * t) * envelope(t, 0.001, low_decay * 0.6)
        return 0.8 * envelope(t, 0.001, low_decay) * (0.7 * state["lp"] + 0.3 * body)

    return sample


def whoosh(seed):
    rng = random.Random(seed)
    state = {"lp": 0.0}

    def sample(t):
        n = rng.uniform(-1, 1)
        cutoff = 0.05 + 0.3 * math.sin(math.pi * min(t / 0.4, 1.0))
        state["lp"] += (n - state["lp"]) * cutoff
        return 0.7 * math.sin(math.pi * min(t / 0.4, 1.0)) * state["lp"]

    return sample


# name -> (seconds, sample function)
SOUNDS = {
    "Demo/Click": (0.08, click),
    "Demo/Pop": (0.18, pop),
    "Demo/Chime": (0.8, chime),
    "Demo/Shot": (0.45, noise_burst(7, 0.09, 90)),
    "Demo/Whoosh": (0.4, whoosh(11)),
}


# --- App shell: UI touch sounds ----------------------------------------------
# Short, soft clicks: a rounded sine with a quieter fifth above, a fast attack
# and a decay of a few tens of milliseconds. The press is a touch higher and
# shorter than the release, so a tap reads as "tick, tock".

def ui_click(freq, glide, decay, level):
    def sample(t):
        f = freq * (1.0 - glide * min(t / 0.03, 1.0))
        phase = 2 * math.pi * f * t
        tone = math.sin(phase) + 0.35 * math.sin(1.5 * phase) + 0.12 * math.sin(2 * phase)
        return level * envelope(t, 0.0015, decay) * tone / 1.47

    return sample


SHELL_SOUNDS = {
    "Global/G_TouchBegin": (0.07, ui_click(1500, 0.04, 0.012, 0.45)),
    "Global/G_TouchEnd": (0.11, ui_click(1050, 0.10, 0.022, 0.55)),
}
SOUNDS.update(SHELL_SOUNDS)


def wav_bytes(seconds, fn):
    frames = int(seconds * RATE)
    pcm = bytearray()
    for i in range(frames):
        t = i / RATE
        # A 4 ms fade at the end so no sound stops with a click.
        fade = min(1.0, (frames - i) / (0.004 * RATE))
        v = max(-1.0, min(1.0, fn(t) * fade))
        pcm += struct.pack("<h", int(round(v * 32767)))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(pcm))
    return out.getvalue()


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def outputs():
        return [(name + ".wav", wav_bytes(seconds, fn)) for name, (seconds, fn) in sorted(SOUNDS.items())]

    return asset_outputs.run("synth_sounds", __doc__.splitlines()[0],
                             os.path.join(here, "..", "assets", "Sounds"), outputs)


if __name__ == "__main__":
    sys.exit(main())
