#!/usr/bin/env python3
"""Makes the sixteen answer sounds resources/DMSEG/<set>_vrai.wav and <set>_faux.wav.

Every sound is synthesised here from oscillators, noise and filters (the teacher's
"non" is spoken by espeak-ng), then brought to about the same loudness: each is scaled
to a common RMS level and passed through a soft limiter so that no sample goes above
-3 dBFS. Output: 44.1 kHz, 16-bit, mono PCM WAV. Right sounds are bright and short
(well under one second); wrong sounds are lower or falling and under 1.5 seconds.

Needs python3 (standard library only) and, for the spoken "non", espeak-ng and sox.
Usage: make-sounds.py [output folder]   (default: resources/DMSEG of this repository)
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

SR = 44100
TARGET_RMS_DB = -15.0
PEAK_LIMIT_DB = -3.0
rng = random.Random(20240611)


# ---------------------------------------------------------------- building blocks
def n_samples(seconds):
    return int(round(seconds * SR))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def osc(freq, seconds, shape="sine", harmonics=12):
    """An oscillator; freq is a number or a function of time (Hz)."""
    out = []
    phase = 0.0
    f = freq if callable(freq) else (lambda t, v=freq: v)
    for i in range(n_samples(seconds)):
        t = i / SR
        fr = f(t)
        phase += 2 * math.pi * fr / SR
        if shape == "sine":
            out.append(math.sin(phase))
        elif shape == "square":  # band-limited: odd harmonics below Nyquist
            s = 0.0
            for k in range(1, 2 * harmonics, 2):
                if k * fr >= SR / 2:
                    break
                s += math.sin(k * phase) / k
            out.append(s * 4 / math.pi)
        elif shape == "saw":
            s = 0.0
            for k in range(1, harmonics + 1):
                if k * fr >= SR / 2:
                    break
                s += math.sin(k * phase) / k
            out.append(s * 2 / math.pi)
    return out


def noise(seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def env(samples, attack, release_tau=None, hold=None):
    """Linear attack, then optional hold, then exponential decay with time constant release_tau."""
    out = []
    a = max(1, n_samples(attack))
    h = n_samples(hold) if hold is not None else 0
    for i, x in enumerate(samples):
        if i < a:
            g = i / a
        elif i < a + h or release_tau is None:
            g = 1.0
        else:
            g = math.exp(-(i - a - h) / (release_tau * SR))
        out.append(x * g)
    return out


def fade_out(samples, seconds):
    n = min(len(samples), n_samples(seconds))
    out = list(samples)
    for k in range(n):
        out[len(out) - n + k] *= 1.0 - k / n
    return out


def fade_in(samples, seconds):
    n = min(len(samples), n_samples(seconds))
    out = list(samples)
    for k in range(n):
        out[k] *= k / n
    return out


def gain(samples, g):
    return [x * g for x in samples]


def mix(*tracks):
    """Mixes (offset_seconds, samples) pairs."""
    length = max(n_samples(off) + len(s) for off, s in tracks)
    out = [0.0] * length
    for off, s in tracks:
        o = n_samples(off)
        for i, x in enumerate(s):
            out[o + i] += x
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def biquad(samples, kind, freq, q=0.707):
    """RBJ biquad; freq may be a function of time for sweeps."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    f = freq if callable(freq) else (lambda t, v=freq: v)
    for i, x in enumerate(samples):
        fr = min(max(f(i / SR), 20.0), SR * 0.45)
        w0 = 2 * math.pi * fr / SR
        alpha = math.sin(w0) / (2 * q)
        c = math.cos(w0)
        if kind == "lp":
            b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
        elif kind == "hp":
            b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
        else:  # band-pass, 0 dB peak
            b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * c, 1 - alpha
        y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def bell(freq, seconds, tau):
    """A struck bell: a few partials, the upper ones dying faster."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (3.0, 0.25, 0.45), (4.2, 0.12, 0.3), (5.4, 0.06, 0.2)]
    tracks = [(0.0, env(gain(osc(freq * r, seconds), a), 0.004, tau * d)) for r, a, d in partials]
    return mix(*tracks)


# ---------------------------------------------------------------- the sixteen sounds
def prof_vrai():
    # a teacher's two-note chime, rising: G5 then C6 over it
    return fade_out(mix((0.0, bell(784.0, 0.7, 0.22)), (0.14, gain(bell(1046.5, 0.56, 0.22), 0.9))), 0.08)


def prof_faux():
    # the teacher says "Non !" (espeak-ng, French voice), over a soft low buzz
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "non.wav")
        res = os.path.join(tmp, "non44.wav")
        subprocess.run(["espeak-ng", "-v", "fr", "-s", "110", "-p", "30", "-a", "180", "-w", raw, "Non !"], check=True)
        subprocess.run(["sox", raw, "-r", str(SR), "-c", "1", "-b", "16", res,
                        "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%", "reverse"], check=True)
        voice = read_wav(res)
    voice = gain(voice, 1.0 / max(1e-9, max(abs(x) for x in voice)))
    voice = fade_out(fade_in(voice, 0.005), 0.01)
    buzz = env(biquad(osc(110.0, 0.5, "square"), "lp", 600.0), 0.02, 0.2)
    return fade_out(mix((0.0, gain(buzz, 0.25)), (0.02, voice)), 0.05)


def espace_vrai():
    # a rising laser zap with a ring-modulated shimmer
    sweep = lambda t: 300.0 * (8.0 ** min(t / 0.22, 1.0))
    z = osc(sweep, 0.45)
    ring = osc(55.0, 0.45)
    z = [a * (0.6 + 0.4 * b) for a, b in zip(z, ring)]
    top = gain(osc(lambda t: 2 * sweep(t), 0.45), 0.3)
    return fade_out(env(mix((0.0, z), (0.0, top)), 0.005, 0.12, hold=0.12), 0.05)


def espace_faux():
    # a power-down: a buzzy tone wobbling and falling from 900 Hz to 80 Hz
    fall = lambda t: 80.0 + 820.0 * math.exp(-t / 0.35) * (1.0 + 0.08 * math.sin(2 * math.pi * 9 * t))
    s = biquad(osc(fall, 1.2, "square"), "lp", 2200.0)
    return fade_out(env(s, 0.01, 0.45, hold=0.25), 0.1)


def cowboy_vrai():
    # a whip: a rising swish, then a sharp crack with a short echo
    swish = biquad(noise(0.18), "bp", lambda t: 500.0 + 3000.0 * (t / 0.18) ** 2, 2.0)
    swish = [x * (i / len(swish)) ** 2 for i, x in enumerate(swish)]
    crack = env(biquad(noise(0.12), "hp", 1200.0), 0.0005, 0.018)
    crack = mix((0.0, crack), (0.0, env(gain(osc(2600.0, 0.05), 0.5), 0.0005, 0.01)))
    return fade_out(mix((0.0, gain(swish, 0.7)), (0.17, crack), (0.29, gain(crack, 0.25))), 0.03)


def cowboy_faux():
    # a ricochet: a crack, then a whining bullet falling in pitch
    crack = env(biquad(noise(0.08), "hp", 900.0), 0.0005, 0.02)
    whine = osc(lambda t: 900.0 + 2100.0 * math.exp(-t / 0.25), 0.75)
    whine = env(mix((0.0, whine), (0.0, gain(biquad(noise(0.75), "bp", lambda t: 900.0 + 2100.0 * math.exp(-t / 0.25), 8.0), 0.5))),
                0.02, 0.3, hold=0.15)
    return fade_out(mix((0.0, crack), (0.04, gain(whine, 0.8))), 0.1)


def horn(freqs, seconds, bend=None):
    f = lambda base: (lambda t: base * (bend(t) if bend else 1.0))
    tones = [(0.0, biquad(osc(f(fr), seconds, "saw", 20), "lp", 2500.0)) for fr in freqs]
    s = mix(*tones)
    s = [math.tanh(1.8 * x) for x in s]  # the horn's rasp
    return env(s, 0.01, 0.03, hold=seconds - 0.06)


def voiture_vrai():
    # a cheerful double "beep-beep" of a car horn
    beep = horn([440.0, 554.4], 0.15)
    return fade_out(concat(beep, silence(0.07), beep, silence(0.04)), 0.02)


def voiture_faux():
    # a long, low horn that sags at the end
    bend = lambda t: 1.0 if t < 0.6 else 1.0 - 0.18 * (t - 0.6) / 0.5
    return fade_out(horn([233.1, 277.2], 1.1, bend), 0.12)


def beep(freq, seconds, shape="square"):
    return env(biquad(osc(freq, seconds, shape, 8), "lp", 5000.0), 0.003, 0.02, hold=seconds - 0.03)


def ordinateur_vrai():
    # three quick rising computer beeps
    return concat(beep(1046.5, 0.08), silence(0.025), beep(1318.5, 0.08), silence(0.025), beep(1568.0, 0.12), silence(0.02))


def ordinateur_faux():
    # two low, harsh error buzzes
    def buzz(f, d):
        s = osc(f, d, "square", 30)
        return env([math.tanh(2.5 * x) for x in s], 0.005, 0.03, hold=d - 0.04)
    return concat(buzz(220.0, 0.22), silence(0.07), buzz(155.6, 0.32), silence(0.02))


def hoof(pitch):
    knock = env(osc(lambda t: pitch * (1.0 + 0.5 * math.exp(-t / 0.005)), 0.06), 0.001, 0.018)
    click = env(biquad(noise(0.03), "bp", 2500.0, 1.5), 0.0005, 0.006)
    return mix((0.0, knock), (0.0, gain(click, 0.6)))


def cheval_vrai():
    # hoofbeats at a gallop: two groups of three
    times = [0.0, 0.085, 0.17, 0.34, 0.425, 0.51]
    pitches = [820.0, 700.0, 900.0, 820.0, 700.0, 900.0]
    return fade_out(mix(*[(t, hoof(p)) for t, p in zip(times, pitches)]), 0.02)


def cheval_faux():
    # a neigh: a voice that leaps up, then trembles down, through two formants
    def f0(t):
        if t < 0.12:
            base = 450.0 + 700.0 * t / 0.12
        else:
            base = 1150.0 - 700.0 * min((t - 0.12) / 1.0, 1.0)
        return base * (1.0 + 0.06 * math.sin(2 * math.pi * 11.0 * t))
    src = osc(f0, 1.2, "saw", 12)
    voice = mix((0.0, biquad(src, "bp", 900.0, 1.5)), (0.0, gain(biquad(src, "bp", 1900.0, 2.0), 0.6)))
    breath = gain(biquad(noise(1.2), "bp", 1400.0, 1.0), 0.25)
    s = env(mix((0.0, voice), (0.0, breath)), 0.03, 0.35, hold=0.55)
    return fade_out(s, 0.12)


def whistle(freqs, seconds, bend=None, tau=0.3, hold=0.3):
    b = bend or (lambda t: 1.0)
    tones = [(0.0, osc(lambda t, fr=fr: fr * b(t) * (1.0 - 0.04 * math.exp(-t / 0.04)), seconds)) for fr in freqs]
    air = [(0.0, gain(biquad(noise(seconds), "bp", lambda t, fr=fr: fr * b(t), 12.0), 0.8)) for fr in freqs]
    return env(mix(*tones, *air), 0.04, tau, hold=hold)


def train_vrai():
    # a bright steam whistle chord
    return fade_out(whistle([587.3, 740.0, 880.0], 0.7, tau=0.15, hold=0.35), 0.08)


def train_faux():
    # a low minor whistle falling away, like a train passing
    bend = lambda t: 1.0 - 0.16 * min(t / 1.2, 1.0)
    return fade_out(whistle([392.0, 466.2, 587.3], 1.25, bend, tau=0.35, hold=0.55), 0.15)


def birdcall(segments, formants, rasp=28.0):
    """A raspy voice following (duration, start Hz, end Hz, level) segments."""
    out = []
    for dur, f_start, f_end, level in segments:
        f = lambda t, a=f_start, b=f_end, d=dur: a + (b - a) * min(t / d, 1.0)
        src = osc(f, dur, "saw", 14)
        src = [x * (0.75 + 0.25 * math.sin(2 * math.pi * rasp * i / SR)) for i, x in enumerate(src)]
        shaped = mix(*[(0.0, gain(biquad(src, "bp", fc, q), g)) for fc, q, g in formants])
        out.extend(fade_out(env(gain(shaped, level), 0.008, dur * 0.6, hold=dur * 0.3), 0.012))
    return out


def coq_vrai():
    # cock-a-doodle-doo
    segs = [(0.09, 620.0, 680.0, 0.8), (0.07, 700.0, 760.0, 0.7), (0.16, 900.0, 1000.0, 1.0), (0.42, 1020.0, 820.0, 1.0)]
    return fade_out(birdcall(segs, [(1100.0, 2.0, 1.0), (2400.0, 3.0, 0.5)]), 0.1)


def coq_faux():
    # a hen's clucks: bok, bok, ba-gawk
    segs = [(0.07, 420.0, 380.0, 0.9), (0.1, 0.0, 0.0, 0.0), (0.07, 430.0, 390.0, 0.9), (0.12, 0.0, 0.0, 0.0),
            (0.06, 380.0, 400.0, 0.7), (0.24, 560.0, 700.0, 1.0)]
    return fade_out(birdcall(segs, [(900.0, 2.5, 1.0), (1800.0, 3.0, 0.4)], rasp=40.0), 0.06)


SOUNDS = {
    "prof_vrai": prof_vrai, "prof_faux": prof_faux,
    "espace_vrai": espace_vrai, "espace_faux": espace_faux,
    "cowboy_vrai": cowboy_vrai, "cowboy_faux": cowboy_faux,
    "voiture_vrai": voiture_vrai, "voiture_faux": voiture_faux,
    "ordinateur_vrai": ordinateur_vrai, "ordinateur_faux": ordinateur_faux,
    "cheval_vrai": cheval_vrai, "cheval_faux": cheval_faux,
    "train_vrai": train_vrai, "train_faux": train_faux,
    "coq_vrai": coq_vrai, "coq_faux": coq_faux,
}


# ---------------------------------------------------------------- loudness and files
def level(samples):
    """Scales to the common RMS level and soft-limits the peaks below PEAK_LIMIT_DB."""
    rms = math.sqrt(sum(x * x for x in samples) / len(samples))
    peak = max(abs(x) for x in samples)
    limit = 10 ** (PEAK_LIMIT_DB / 20)
    g = (10 ** (TARGET_RMS_DB / 20)) / max(rms, 1e-9)
    g = min(g, 1.6 * limit / max(peak, 1e-9))  # never drive the limiter more than about 4 dB
    return [limit * math.tanh(x * g / limit) for x in samples]


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1
        data = w.readframes(w.getnframes())
    return [v / 32768.0 for v in struct.unpack("<%dh" % (len(data) // 2), data)]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "DMSEG")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = level(make())
        write_wav(os.path.join(out_dir, name + ".wav"), samples)
        print(f"{name}: {len(samples) / SR:.2f} s")


if __name__ == "__main__":
    main()
