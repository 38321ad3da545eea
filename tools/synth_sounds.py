#!/usr/bin/env python3
"""Synthesises the game's, the engine's and the demo's sounds as WAV files under assets/Sounds.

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


# ---------------------------------------------------------------------------
# Game sounds: UI taps, rewards, jingles, guns, hits and two short music loops.
# Each recipe writes voices (additive tones, filtered noise) into a buffer; the
# buffer is then scaled to its peak, so no sound clips and sounds of one kind
# share one loudness. Keys are the file names: the sound manager plays "coin"
# from Sounds/Game/coin.wav once the folder is preloaded.
# ---------------------------------------------------------------------------

def note_hz(name):
    """"A4" -> 440.0; sharps as "C#5"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12.0)


class Buffer:
    def __init__(self, seconds):
        self.s = [0.0] * int(seconds * RATE)

    def tone(self, start, dur, freq, amp, harmonics=((1, 1.0),), attack=0.005, decay=None, slide=0.0,
             vibrato=0.0, release=0.02):
        """A note: harmonics (multiple, weight); decay = time constant of the fall
        (None holds until the release); slide = pitch change per second, as a factor."""
        i0 = int(start * RATE)
        n = int((dur + release) * RATE)
        phase = 0.0
        total = sum(w for _, w in harmonics)
        for k in range(n):
            i = i0 + k
            if i >= len(self.s):
                break
            t = k / RATE
            f = freq * (1.0 + slide * t) * (1.0 + vibrato * math.sin(2 * math.pi * 5.5 * t))
            phase += 2 * math.pi * f / RATE
            env = min(1.0, t / attack) if attack > 0 else 1.0
            if decay:
                env *= math.exp(-t / decay)
            if t > dur:
                env *= max(0.0, 1.0 - (t - dur) / release)
            v = sum(w * math.sin(phase * m) for m, w in harmonics) / total
            self.s[i] += amp * env * v

    def noise(self, start, dur, amp, seed, cutoff=0.3, highpass=0.0, attack=0.001, decay=0.05, sweep=0.0):
        """Noise through a one-pole low-pass (cutoff 0..1 per sample) and an
        optional high-pass; sweep moves the cutoff per second."""
        rng = random.Random(seed)
        i0 = int(start * RATE)
        lp = hp_prev = hp = 0.0
        for k in range(int(dur * RATE)):
            i = i0 + k
            if i >= len(self.s):
                break
            t = k / RATE
            c = min(0.95, max(0.005, cutoff + sweep * t))
            lp += (rng.uniform(-1, 1) - lp) * c
            out = lp
            if highpass:
                hp = highpass * (hp + lp - hp_prev)
                hp_prev = lp
                out = hp
            env = min(1.0, t / attack) * math.exp(-t / decay)
            self.s[i] += amp * env * out

    def samples(self, peak, drive=0.0):
        """Scaled to `peak`; drive > 0 first rounds the loudest moments off
        (tanh), so a sharp crack does not leave the body of a sound quiet."""
        s = self.s
        if drive > 0:
            top = max(1e-9, max(abs(v) for v in s))
            s = [math.tanh(drive * v / top) for v in s]
        top = max(1e-9, max(abs(v) for v in s))
        return [v * peak / top for v in s]


BELL = ((1, 1.0), (2, 0.35), (3, 0.18), (4.2, 0.08))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12))
SOFT = ((1, 1.0), (2, 0.2))
BRASS = ((1, 1.0), (2, 0.6), (3, 0.45), (4, 0.3), (5, 0.18))


def snd_popup():
    b = Buffer(0.22)
    b.tone(0.0, 0.12, 520, 0.8, SOFT, decay=0.06, slide=2.5)
    b.tone(0.05, 0.12, 780, 0.5, SOFT, decay=0.06, slide=1.5)
    return b.samples(0.6)


def snd_popup_close():
    b = Buffer(0.2)
    b.tone(0.0, 0.14, 720, 0.8, SOFT, decay=0.05, slide=-2.5)
    return b.samples(0.5)


def snd_map():
    b = Buffer(0.35)
    b.noise(0.0, 0.3, 0.9, 21, cutoff=0.05, sweep=1.5, attack=0.05, decay=0.09)
    b.tone(0.02, 0.2, 660, 0.25, SOFT, decay=0.08, slide=0.8)
    return b.samples(0.5)


def snd_coin():
    b = Buffer(0.45)
    b.tone(0.0, 0.07, note_hz("B5"), 0.7, ((1, 1.0), (3, 0.3), (5, 0.12)), decay=0.2)
    b.tone(0.07, 0.3, note_hz("E6"), 0.8, ((1, 1.0), (3, 0.3), (5, 0.12)), decay=0.15)
    return b.samples(0.6)


def snd_star():
    b = Buffer(0.8)
    for i, n in enumerate(("C6", "E6", "G6", "C7")):
        b.tone(0.06 * i, 0.4, note_hz(n), 0.6, BELL, decay=0.18)
    b.noise(0.0, 0.6, 0.15, 3, cutoff=0.9, highpass=0.9, attack=0.05, decay=0.2)
    return b.samples(0.65)


def snd_gift():
    b = Buffer(1.1)
    b.noise(0.0, 0.12, 0.5, 8, cutoff=0.2, decay=0.04)
    for i, n in enumerate(("G5", "C6", "E6", "G6", "C7", "E7")):
        b.tone(0.1 + 0.07 * i, 0.5, note_hz(n), 0.5, BELL, decay=0.2)
    b.noise(0.2, 0.8, 0.12, 9, cutoff=0.9, highpass=0.92, attack=0.1, decay=0.3)
    return b.samples(0.65)


def snd_tick():
    b = Buffer(0.05)
    b.tone(0.0, 0.03, 2400, 0.6, SOFT, attack=0.001, decay=0.008)
    b.noise(0.0, 0.02, 0.4, 5, cutoff=0.6, highpass=0.8, decay=0.005)
    return b.samples(0.5)


def snd_spin():
    b = Buffer(2.2)
    t, gap = 0.0, 0.05
    while t < 2.0:
        b.tone(t, 0.03, 2200, 0.6, SOFT, attack=0.001, decay=0.008)
        b.noise(t, 0.02, 0.4, int(t * 1000), cutoff=0.6, highpass=0.8, decay=0.005)
        t += gap
        gap *= 1.06 if t > 0.8 else 1.0
    return b.samples(0.5)


def snd_success():
    b = Buffer(1.8)
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        b.tone(0.12 * i, 0.14, note_hz(n), 0.55, BRASS, decay=0.25)
    for n in ("C5", "E5", "G5", "C6"):
        b.tone(0.52, 0.9, note_hz(n), 0.4, BRASS, attack=0.02, decay=0.6, vibrato=0.004, release=0.25)
    b.noise(0.5, 1.0, 0.1, 12, cutoff=0.9, highpass=0.9, attack=0.05, decay=0.4)
    return b.samples(0.7)


def snd_fail():
    b = Buffer(1.6)
    for i, n in enumerate(("G4", "F#4", "F4")):
        b.tone(0.22 * i, 0.2, note_hz(n), 0.6, BRASS, decay=0.3)
    b.tone(0.66, 0.7, note_hz("E4"), 0.6, BRASS, attack=0.01, decay=0.5, vibrato=0.012, release=0.2)
    return b.samples(0.6)


def snd_great():
    b = Buffer(1.2)
    for start in (0.0, 0.12):
        for n in ("G5", "B5", "D6"):
            b.tone(start, 0.08, note_hz(n), 0.4, BRASS, decay=0.12)
    for n in ("C6", "E6", "G6"):
        b.tone(0.26, 0.6, note_hz(n), 0.45, BRASS, attack=0.01, decay=0.4, vibrato=0.005, release=0.2)
    b.noise(0.26, 0.8, 0.15, 14, cutoff=0.9, highpass=0.9, attack=0.05, decay=0.3)
    return b.samples(0.7)


def snd_miss():
    b = Buffer(0.35)
    b.tone(0.0, 0.25, 180, 0.8, ((1, 1.0), (2, 0.4), (3, 0.3)), decay=0.12, slide=-1.5)
    return b.samples(0.55)


PENTATONIC = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6"]


def snd_points(n):
    """The hit ding for a shot worth n (1 to 10): higher for more points."""
    def make():
        b = Buffer(0.45)
        f = note_hz(PENTATONIC[n - 1])
        b.noise(0.0, 0.03, 0.35, 30 + n, cutoff=0.4, decay=0.01)
        b.tone(0.0, 0.35, f, 0.7, BELL, decay=0.14)
        b.tone(0.0, 0.35, f * 2, 0.2, SOFT, decay=0.08)
        return b.samples(0.6)
    return make


def snd_shot(seed, boom_hz, crack, tail, peak):
    def make():
        b = Buffer(tail + 0.3)
        b.noise(0.0, 0.06, 1.0, seed, cutoff=0.9, decay=crack)
        b.noise(0.0, tail, 0.7, seed + 1, cutoff=0.08, attack=0.002, decay=tail / 4)
        b.tone(0.0, 0.25, boom_hz, 0.9, ((1, 1.0), (2, 0.3)), attack=0.001, decay=0.07, slide=-1.2)
        # A late, quieter echo off the range.
        b.noise(0.18, tail, 0.2, seed + 2, cutoff=0.05, attack=0.02, decay=tail / 3)
        return b.samples(peak, drive=3.0)
    return make


def metal_click(b, start, seed, pitch):
    b.noise(start, 0.03, 0.8, seed, cutoff=0.7, highpass=0.7, decay=0.006)
    b.tone(start, 0.05, pitch, 0.4, ((1, 1.0), (2.7, 0.5)), attack=0.0005, decay=0.015)


def snd_reload_sniper():
    b = Buffer(0.75)
    metal_click(b, 0.0, 51, 1900)
    b.noise(0.04, 0.14, 0.3, 52, cutoff=0.3, highpass=0.6, attack=0.03, decay=0.05)
    metal_click(b, 0.2, 53, 1500)
    metal_click(b, 0.45, 54, 2100)
    metal_click(b, 0.56, 55, 1700)
    return b.samples(0.6)


def snd_reload_shotgun():
    b = Buffer(0.6)
    b.noise(0.0, 0.12, 0.5, 61, cutoff=0.25, highpass=0.5, attack=0.02, decay=0.04)
    metal_click(b, 0.1, 62, 900)
    b.noise(0.2, 0.12, 0.5, 63, cutoff=0.25, highpass=0.5, attack=0.02, decay=0.04)
    metal_click(b, 0.3, 64, 1200)
    return b.samples(0.65)


def snd_gun_raise():
    b = Buffer(0.3)
    b.noise(0.0, 0.25, 0.6, 71, cutoff=0.12, attack=0.06, decay=0.07)
    metal_click(b, 0.16, 72, 2600)
    return b.samples(0.4)


def snd_bullet_whoosh():
    b = Buffer(0.9)
    b.noise(0.0, 0.85, 0.8, 81, cutoff=0.02, sweep=0.45, attack=0.3, decay=0.3)
    b.tone(0.0, 0.7, 900, 0.15, SOFT, attack=0.25, decay=0.3, slide=-0.6)
    return b.samples(0.5)


def snd_hit_target():
    b = Buffer(0.35)
    b.noise(0.0, 0.05, 0.8, 91, cutoff=0.5, decay=0.012)
    b.tone(0.0, 0.2, 240, 0.8, ((1, 1.0), (2.3, 0.4)), attack=0.001, decay=0.05, slide=-0.8)
    return b.samples(0.7)


def snd_bottle_crush():
    b = Buffer(0.9)
    rng = random.Random(101)
    b.noise(0.0, 0.1, 0.7, 102, cutoff=0.8, highpass=0.6, decay=0.03)
    for k in range(26):
        start = rng.uniform(0.0, 0.45) ** 1.5
        b.tone(start, 0.1, rng.uniform(2200, 6200), rng.uniform(0.15, 0.4), ((1, 1.0), (2.4, 0.4)),
               attack=0.0005, decay=rng.uniform(0.02, 0.06))
    return b.samples(0.6)


def snd_hit_wood():
    b = Buffer(0.5)
    b.noise(0.0, 0.3, 0.9, 111, cutoff=0.3, decay=0.05)
    b.tone(0.0, 0.2, 150, 0.7, ((1, 1.0), (2.1, 0.5), (3.3, 0.2)), attack=0.001, decay=0.06)
    b.noise(0.08, 0.2, 0.4, 112, cutoff=0.2, decay=0.04)
    return b.samples(0.65, drive=2.0)


def snd_wood_break():
    """A crate or barrel splitting: a dull thud, a crack, and boards clattering."""
    b = Buffer(0.8)
    rng = random.Random(121)
    b.tone(0.0, 0.25, 95, 0.9, ((1, 1.0), (1.9, 0.5), (3.1, 0.2)), attack=0.001, decay=0.08, slide=-0.5)
    b.noise(0.0, 0.12, 0.9, 122, cutoff=0.55, decay=0.025)
    for k in range(7):
        start = 0.08 + rng.uniform(0.0, 0.45)
        b.tone(start, 0.1, rng.uniform(260, 520), rng.uniform(0.2, 0.45), ((1, 1.0), (2.3, 0.4)), attack=0.001,
               decay=rng.uniform(0.02, 0.05))
        b.noise(start, 0.06, 0.25, 130 + k, cutoff=0.35, decay=0.02)
    return b.samples(0.7, drive=1.5)


def snd_glass_shatter():
    """A jar or pane: a bright crash and a longer shower of small pieces than a bottle."""
    b = Buffer(1.1)
    rng = random.Random(141)
    b.noise(0.0, 0.2, 0.8, 142, cutoff=0.9, highpass=0.7, decay=0.06)
    for k in range(40):
        start = rng.uniform(0.0, 0.7) ** 1.4
        b.tone(start, 0.12, rng.uniform(2600, 7800), rng.uniform(0.1, 0.35), ((1, 1.0), (2.7, 0.35)),
               attack=0.0005, decay=rng.uniform(0.02, 0.07))
    return b.samples(0.6)


def snd_melon_splat():
    """A melon bursting: a wet low pop and a soft spray."""
    b = Buffer(0.6)
    b.tone(0.0, 0.18, 130, 0.9, ((1, 1.0), (2, 0.3)), attack=0.002, decay=0.05, slide=-1.2)
    b.noise(0.0, 0.35, 0.7, 151, cutoff=0.18, decay=0.09)
    b.noise(0.03, 0.25, 0.35, 152, cutoff=0.6, highpass=0.5, decay=0.05)
    return b.samples(0.65, drive=1.2)


def snd_casing():
    b = Buffer(0.5)
    for start, amp in ((0.0, 0.6), (0.14, 0.35), (0.24, 0.2)):
        b.tone(start, 0.12, 3200 + amp * 800, amp, ((1, 1.0), (2.76, 0.5), (5.4, 0.25)), attack=0.0005,
               decay=0.03)
    return b.samples(0.35)


def music_loop(chords, bass_oct, arp, pad_amp, seed):
    """Eight seconds at 120 beats a minute: four bars, one chord a bar."""
    def make():
        bar = 2.0
        b = Buffer(4 * bar)
        for i, chord in enumerate(chords):
            t0 = i * bar
            for n in chord:
                b.tone(t0, bar - 0.2, note_hz(n), pad_amp, ((1, 1.0), (2, 0.15), (1.005, 0.6)), attack=0.3,
                       release=0.18, vibrato=0.002)
            root = chord[0][:-1] + str(bass_oct)
            for beat in range(4):
                b.tone(t0 + beat * 0.5, 0.35, note_hz(root), 0.35, PLUCK, attack=0.005, decay=0.15, release=0.1)
            for step in range(8):
                n = chord[arp[step % len(arp)]]
                octave = int(n[-1]) + 1
                b.tone(t0 + step * 0.25, 0.2, note_hz(n[:-1] + str(octave)), 0.18, PLUCK, decay=0.09, release=0.04)
            for beat in range(4):
                t = t0 + beat * 0.5
                b.tone(t, 0.12, 70, 0.5, SOFT, attack=0.002, decay=0.05, slide=-2.0)
                b.noise(t + 0.25, 0.05, 0.12, seed + i * 8 + beat, cutoff=0.9, highpass=0.9, decay=0.015)
        return b.samples(0.55)
    return make


# name (under assets/Sounds) -> recipe returning samples in -1..1.
GAME_SOUNDS = {
    "Global/G_PopupClose": snd_popup_close,
    "Game/popup": snd_popup, "Game/map": snd_map, "Game/coin": snd_coin, "Game/star": snd_star,
    "Game/gift": snd_gift, "Game/spin": snd_spin, "Game/Tick": snd_tick,
    "Game/success": snd_success, "Game/fail": snd_fail, "Game/great": snd_great, "Game/0": snd_miss,
    "Game/Shot_Sniper": snd_shot(201, 70, 0.02, 0.8, 0.85), "Game/Shot_Shotgun": snd_shot(211, 55, 0.035, 1.0, 0.9),
    "Game/Reload_Sniper": snd_reload_sniper, "Game/Reload_Shotgun": snd_reload_shotgun,
    "Game/Gun_Raise": snd_gun_raise, "Game/Bullet_Whoosh": snd_bullet_whoosh,
    "Game/Hit_Target": snd_hit_target, "Game/BottleCrush": snd_bottle_crush, "Game/Hit_Wood": snd_hit_wood,
    "Game/Casing_Drop": snd_casing,
    "Game/WoodBreak": snd_wood_break, "Game/GlassShatter": snd_glass_shatter, "Game/MelonSplat": snd_melon_splat,
    "Music/BGM_Main": music_loop([("C4", "E4", "G4"), ("G3", "B3", "D4"), ("A3", "C4", "E4"), ("F3", "A3", "C4")],
                                 2, [0, 1, 2, 1], 0.12, 300),
    "Music/BGM_Game": music_loop([("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C4", "E4", "G4"), ("G3", "B3", "D4")],
                                 2, [0, 2, 1, 2], 0.09, 400),
}
for _n in range(1, 11):
    GAME_SOUNDS["Game/%d" % _n] = snd_points(_n)


def samples_wav(samples):
    pcm = bytearray()
    frames = len(samples)
    for i, v in enumerate(samples):
        fade = min(1.0, (frames - i) / (0.004 * RATE))
        pcm += struct.pack("<h", int(round(max(-1.0, min(1.0, v * fade)) * 32767)))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(pcm))
    return out.getvalue()


def game_sound_bytes(name):
    return samples_wav(GAME_SOUNDS[name]())


def game_sound_outputs():
    import multiprocessing
    names = sorted(GAME_SOUNDS)
    try:
        with multiprocessing.get_context("fork").Pool(4) as pool:
            data = pool.map(game_sound_bytes, names, chunksize=1)
    except (OSError, ValueError):  # no process pool here: one at a time gives the same bytes
        data = [game_sound_bytes(name) for name in names]
    return [(name + ".wav", d) for name, d in zip(names, data)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def outputs():
        out = [(name + ".wav", wav_bytes(seconds, fn)) for name, (seconds, fn) in sorted(SOUNDS.items())]
        return out + game_sound_outputs()

    return asset_outputs.run("synth_sounds", __doc__.splitlines()[0],
                             os.path.join(here, "..", "assets", "Sounds"), outputs)


if __name__ == "__main__":
    sys.exit(main())
