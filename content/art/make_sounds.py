#!/usr/bin/env python3
"""Synthesises the play screen's twelve sound clips as 44.1 kHz mono 16-bit WAV files.

assets/Sounds/<clip>.wav, the clip field's name without "Audio" (AudioPaired ->
assets/Sounds/Paired.wav), the paths the play scene loads. Everything is made
from sines, bell partials and filtered noise with a fixed seed, so a re-run writes the same
bytes. Each clip is normalised to the same peak; the game sets the playback volume.
"""
import sys
import wave

import numpy as np

sys.dont_write_bytecode = True  # keep compiled copies of the local modules out of the source tree

import artlib as A

RATE = 44100
PEAK = 0.89  # about -1 dBFS
RMS_CAP = 0.2  # dense clips (buzz, chords) are turned down to sit level with the chimes


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env_exp(t, decay, attack=0.004):
    """A quick rise and an exponential fall (decay = seconds to fall by 1/e)."""
    e = np.exp(-t / decay)
    a = np.clip(t / attack, 0, 1) if attack > 0 else 1
    return e * a


def env_adsr(t, attack, hold, release):
    e = np.ones_like(t)
    e = np.where(t < attack, t / attack, e)
    rel_start = attack + hold
    e = np.where(t > rel_start, np.clip(1 - (t - rel_start) / release, 0, 1), e)
    return e


def tone(freq, seconds, decay, harmonics=((1, 1.0),), attack=0.004):
    t = t_axis(seconds)
    sig = sum(a * np.sin(2 * np.pi * freq * h * t) for h, a in harmonics)
    return sig * env_exp(t, decay, attack)


def bell(freq, seconds, decay):
    """A glassy bell: slightly inharmonic partials that die away faster the higher they are."""
    t = t_axis(seconds)
    partials = ((1.0, 1.0, 1.0), (2.01, 0.5, 0.6), (3.0, 0.25, 0.4), (4.17, 0.18, 0.3), (5.43, 0.1, 0.2))
    sig = sum(a * np.sin(2 * np.pi * freq * r * t) * env_exp(t, decay * dk, 0.002) for r, a, dk in partials)
    return sig


def glide(f0, f1, seconds, decay, shape="exp"):
    t = t_axis(seconds)
    if shape == "exp":
        f = f0 * (f1 / f0) ** (t / seconds)
    else:
        f = f0 + (f1 - f0) * t / seconds
    phase = 2 * np.pi * np.cumsum(f) / RATE
    return np.sin(phase) * env_exp(t, decay, 0.003)


def noise(seconds, rng):
    return rng.uniform(-1, 1, int(seconds * RATE))


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be an array (a sweep)."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    a = 1 - np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def bandpass(x, lo, hi):
    return lowpass(x, hi) - lowpass(x, lo)


def place(total, *parts):
    """Mixes (start seconds, signal) parts into one buffer of total seconds."""
    out = np.zeros(int(total * RATE))
    for start, sig in parts:
        i = int(start * RATE)
        n = min(len(sig), len(out) - i)
        out[i:i + n] += sig[:n]
    return out


def finish(x):
    x = x - np.mean(x)
    fade = min(len(x), int(0.006 * RATE))
    x[-fade:] *= np.linspace(1, 0, fade)
    x[:32] *= np.linspace(0, 1, 32)
    peak = np.max(np.abs(x))
    if peak <= 0:
        return x
    x = x * (PEAK / peak)
    rms = float(np.sqrt(np.mean(x * x)))
    return x * (RMS_CAP / rms) if rms > RMS_CAP else x


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


# ------------------------------------------------------------------ the clips

def clack(rng, seconds=0.06, bright=5000):
    """Two tiles knocking: a very short band of noise with a woody resonance."""
    n = bandpass(noise(seconds, rng), 900, bright) * env_exp(t_axis(seconds), 0.012, 0.0005)
    body = tone(1250, seconds, 0.015, ((1, 1.0), (2.7, 0.3)), attack=0.0005)
    return n * 0.8 + body * 0.5


def s_dick(rng):
    """Selecting a tile: a soft, short click."""
    x = clack(rng, 0.07, 3800) * 0.9 + tone(2200, 0.07, 0.01, attack=0.0005) * 0.2
    return x


def s_paired(rng):
    """A pair taken: the click of the two tiles and a bright two-note chime."""
    return place(0.7, (0, clack(rng, 0.06)), (0.03, bell(note("E6"), 0.6, 0.25) * 0.5),
                 (0.1, bell(note("B6"), 0.55, 0.22) * 0.45))


def s_reshuffle(rng):
    """A whoosh with the patter of tiles being shuffled."""
    T = 0.75
    t = t_axis(T)
    sweep = 600 + 3400 * np.sin(np.pi * t / T) ** 2
    w = bandpass(noise(T, rng), sweep * 0.4, sweep) * np.sin(np.pi * t / T) ** 1.5
    parts = [(0, w * 0.9)]
    for k in range(9):
        parts.append((0.08 + k * 0.065 + rng.uniform(-0.01, 0.01), clack(rng, 0.04, 4500) * rng.uniform(0.25, 0.45)))
    return place(T, *parts)


def s_completed(rng):
    """Level cleared: a short brass-like fanfare ending on a bright chord."""
    def brass(f, seconds, decay=0.5):
        t = t_axis(seconds)
        harm = sum((0.6 ** k) * np.sin(2 * np.pi * f * (k + 1) * t) for k in range(6))
        vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t)
        return harm * env_adsr(t, 0.02, seconds * 0.6, seconds * 0.4) * vib * np.exp(-t / (decay * 3))

    seq = [("C5", 0.0, 0.16), ("E5", 0.16, 0.16), ("G5", 0.32, 0.16), ("C6", 0.5, 0.9)]
    parts = [(st, brass(note(n), d)) for n, st, d in seq]
    for n in ("C5", "E5", "G5"):
        parts.append((0.5, brass(note(n), 1.2) * 0.5))
    for k, n in enumerate(("C7", "E7", "G7", "C8")):
        parts.append((0.55 + k * 0.08, bell(note(n), 0.8, 0.2) * 0.2))
    return place(2.0, *parts)


def s_gameover(rng):
    """Game over: three falling, softening tones."""
    parts = []
    for k, n in enumerate(("G4", "E4", "C4")):
        parts.append((k * 0.32, tone(note(n), 0.7, 0.35, ((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.01)))
    parts.append((0.96, glide(note("C4"), note("C4") * 0.94, 0.9, 0.5) * 0.7))
    return place(1.9, *parts)


def s_good(rng):
    """A cheerful double ding."""
    return place(0.7, (0, bell(note("A5"), 0.5, 0.18) * 0.7), (0.12, bell(note("E6"), 0.55, 0.22)))


def s_fail(rng):
    """A blunt low buzz: something did not work."""
    t = t_axis(0.45)
    x = np.sign(np.sin(2 * np.pi * 110 * t)) * 0.3 + np.sin(2 * np.pi * 116 * t) * 0.6
    x = lowpass(x, 900) * env_adsr(t, 0.01, 0.25, 0.18)
    return place(0.55, (0, x), (0.0, clack(rng, 0.05, 2000) * 0.5))


def s_start(rng):
    """A level begins: a quick rising arpeggio on bells."""
    parts = []
    for k, n in enumerate(("C5", "G5", "C6", "E6")):
        parts.append((k * 0.075, bell(note(n), 0.6, 0.2) * (0.6 + 0.1 * k)))
    return place(0.95, *parts)


def s_hint(rng):
    """A hint shown: a soft rising shimmer of high partials."""
    T = 0.9
    parts = []
    for k in range(12):
        f = note("E6") * 2 ** (k / 12 * 1.5)
        parts.append((k * 0.045, bell(f, 0.45, 0.12) * (0.3 + 0.04 * k) * rng.uniform(0.8, 1.0)))
    t = t_axis(T)
    air = bandpass(noise(T, rng), 5000, 11000) * np.sin(np.pi * t / T) ** 2 * 0.08
    parts.append((0, air))
    return place(T, *parts)


def s_nopair(rng):
    """No pair left: a gentle 'uh-oh' of two falling tones."""
    return place(0.6, (0, tone(note("E5"), 0.25, 0.12, ((1, 1.0), (2, 0.2)), attack=0.006)),
                 (0.16, tone(note("B4"), 0.4, 0.18, ((1, 1.0), (2, 0.2)), attack=0.006)))


def s_change(rng):
    """The focus moves to another shape: an under-water bubble pop."""
    T = 0.3
    pops = [(0, glide(420, 1300, 0.12, 0.05) * 0.9), (0.07, glide(620, 1700, 0.1, 0.04) * 0.5)]
    t = t_axis(0.08)
    splash = bandpass(noise(0.08, rng), 1500, 6000) * env_exp(t, 0.015) * 0.15
    return place(T, *pops, (0.0, splash))


def s_finalone(rng):
    """A shape cleared while others remain: a sparkling major chord on bells."""
    parts = []
    for k, n in enumerate(("G5", "B5", "D6", "G6")):
        parts.append((k * 0.05, bell(note(n), 1.1, 0.35) * 0.55))
    for k in range(6):
        parts.append((0.25 + k * 0.06, bell(note("G7") * rng.uniform(0.9, 1.25), 0.3, 0.07) * 0.15))
    return place(1.25, *parts)


CLIPS = [
    ("AudioPaired", s_paired), ("AudioDick", s_dick), ("AudioReshuffle", s_reshuffle),
    ("AudioCompleted", s_completed), ("AudioGameOver", s_gameover), ("AudioGood", s_good),
    ("AudioFail", s_fail), ("AudioStart", s_start), ("AudioHint", s_hint), ("AudioNoPair", s_nopair),
    ("AudioChange", s_change), ("AudioFinalOne", s_finalone),
]


def write_wav(path, x):
    data = (np.clip(x, -1, 1) * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    for k, (name, fn) in enumerate(CLIPS):
        rng = np.random.default_rng(9000 + k)
        x = finish(np.asarray(fn(rng), dtype=float))
        write_wav(A.out_path("Sounds/" + name[len("Audio"):]) + ".wav", x)
    print("sounds: %d clips" % len(CLIPS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
