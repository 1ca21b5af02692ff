#!/usr/bin/env python3
"""Synthesise the game's fifteen sound effects.

Writes mono 16-bit PCM WAV files at 22050 Hz into data/sound/ (or the folder
given as the first argument). Standard library only; the random generator has
a fixed seed, so running this twice gives byte-identical files.

Every effect is built from a few simple parts: oscillators whose frequency may
glide over time, white noise, resonant filters whose cut-off may move, and
envelopes. Each effect is then cleaned (DC removed, short fades at both ends)
and normalised towards a common loudness with the peak held at about -1.2 dBFS.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi
PEAK_LIMIT = 10 ** (-1.2 / 20.0)   # about -1.2 dBFS
TARGET_RMS_DB = -15.0              # whole-file RMS the effects aim at
SLUG_RMS_DB = -24.0                # the slugs' squelch, heard all the time they move

rng = random.Random(20240)


# ---------------------------------------------------------------- basics

def count(sec):
    return int(round(sec * RATE))


def const(value):
    return lambda t: value


def as_func(value):
    return value if callable(value) else const(value)


def glide(f0, f1, dur):
    """Exponential glide from f0 to f1 over dur seconds, then hold f1."""
    ratio = f1 / f0

    def f(t):
        if t >= dur:
            return f1
        return f0 * ratio ** (t / dur)
    return f


def _blep(t, dt):
    # Polynomial band-limited step correction for saw and square waves.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, dur, shape="sine", phase=0.0):
    """An oscillator; freq is Hz or a function of time in seconds."""
    f = as_func(freq)
    n = count(dur)
    out = [0.0] * n
    ph = phase
    for i in range(n):
        hz = f(i / RATE)
        dt = min(hz / RATE, 0.5)
        if shape == "sine":
            v = math.sin(TWO_PI * ph)
        elif shape == "saw":
            v = 2.0 * ph - 1.0 - _blep(ph, dt)
        elif shape == "square":
            v = (1.0 if ph < 0.5 else -1.0) + _blep(ph, dt) - _blep((ph + 0.5) % 1.0, dt)
        elif shape == "triangle":
            v = 4.0 * ph - 1.0 if ph < 0.5 else 3.0 - 4.0 * ph
        else:
            raise ValueError(shape)
        out[i] = v
        ph += dt
        if ph >= 1.0:
            ph -= 1.0
    return out


def noise(dur):
    return [rng.uniform(-1.0, 1.0) for _ in range(count(dur))]


def shape_env(sig, env):
    """Multiply a signal by env(t)."""
    return [s * env(i / RATE) for i, s in enumerate(sig)]


def perc(attack, decay):
    """Linear attack then exponential decay with time constant decay."""
    def e(t):
        if t < attack:
            return t / attack
        return math.exp(-(t - attack) / decay)
    return e


def ramp_env(points):
    """Piece-wise linear envelope through (time, level) points."""
    def e(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
        return points[-1][1]
    return e


class Biquad:
    """Resonant filter after the well-known audio EQ cookbook formulas."""

    def __init__(self, kind):
        self.kind = kind
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def tune(self, freq, q):
        freq = max(10.0, min(freq, RATE * 0.45))
        w0 = TWO_PI * freq / RATE
        c = math.cos(w0)
        alpha = math.sin(w0) / (2.0 * q)
        if self.kind == "low":
            b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
        elif self.kind == "high":
            b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
        elif self.kind == "band":
            b0, b1, b2 = alpha, 0.0, -alpha
        else:
            raise ValueError(self.kind)
        a0 = 1 + alpha
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = -2 * c / a0, (1 - alpha) / a0

    def step(self, x):
        y = (self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2
             - self.a1 * self.y1 - self.a2 * self.y2)
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def filt(sig, kind, freq, q=0.707):
    """Filter a signal; freq (and q) may be functions of time."""
    f = as_func(freq)
    qf = as_func(q)
    bq = Biquad(kind)
    out = [0.0] * len(sig)
    for i, x in enumerate(sig):
        if i % 16 == 0:
            t = i / RATE
            bq.tune(f(t), qf(t))
        out[i] = bq.step(x)
    return out


def mix(length, *parts):
    """Sum parts given as (signal, gain, start time) into length seconds."""
    out = [0.0] * count(length)
    tail = count(0.004)
    for sig, gain, start in parts:
        off = count(start)
        n = len(sig)
        for i, s in enumerate(sig):
            j = off + i
            if j >= len(out):
                break
            # A short fade at each part's end, so a cut-off part never clicks.
            fade = min(1.0, (n - i) / tail)
            out[j] += s * gain * fade
    return out


def saturate(sig, drive):
    """Soft clipping: lowers the crest factor of bursts so they sound fuller."""
    peak = max(abs(s) for s in sig) or 1.0
    k = math.tanh(drive)
    return [math.tanh(drive * s / peak) / k for s in sig]


def crackle(dur, rate, low, high, decay):
    """Sparse short clicks (sparks, bubbles, debris), thinning out over time."""
    out = [0.0] * count(dur)
    t = 0.0
    while True:
        t += rng.expovariate(rate)
        if t >= dur:
            break
        burst = filt(noise(0.004), "band", rng.uniform(low, high), 2.0)
        level = math.exp(-t / decay) * rng.uniform(0.4, 1.0)
        start = count(t)
        for i, s in enumerate(burst):
            if start + i < len(out):
                out[start + i] += s * level * (1.0 - i / len(burst))
    return out


def bell(freq, dur, partials, decay):
    """An inharmonic bell or chime: (ratio, level, decay share) partials."""
    out = [0.0] * count(dur)
    for ratio, level, share in partials:
        tone = osc(freq * ratio, dur)
        env = perc(0.002, decay * share)
        for i, s in enumerate(tone):
            out[i] += s * level * env(i / RATE)
    return out


# ---------------------------------------------------------------- finishing

def finish(sig, fade_in=0.002, fade_out=0.015, target_db=TARGET_RMS_DB):
    """Remove DC, fade both ends, then normalise loudness under the peak limit."""
    sig = filt(sig, "high", 25.0)
    n = len(sig)
    fi, fo = max(1, count(fade_in)), max(1, count(fade_out))
    for i in range(min(fi, n)):
        sig[i] *= i / fi
    for i in range(min(fo, n)):
        sig[n - 1 - i] *= i / fo
    peak = max(abs(s) for s in sig) or 1.0
    rms = math.sqrt(sum(s * s for s in sig) / n) or 1.0
    gain = min(10 ** (target_db / 20.0) / rms, PEAK_LIMIT / peak)
    return [s * gain for s in sig]


def write_wav(path, sig):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in sig:
            v = int(round(s * 32767.0))
            frames += struct.pack("<h", max(-32767, min(32767, v)))
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------- effects

def explode():
    dur = 1.5
    crack = filt(shape_env(noise(0.06), perc(0.0005, 0.01)), "high", 1200.0)
    thump = shape_env(osc(lambda t: 38.0 + 85.0 * math.exp(-t / 0.06), 0.8), perc(0.003, 0.22))
    body = filt(shape_env(noise(dur), perc(0.004, 0.38)), "low",
                lambda t: 140.0 + 3800.0 * math.exp(-t / 0.16), 0.9)
    rumble = filt(shape_env(noise(dur), perc(0.02, 0.6)), "low", 110.0, 1.1)
    debris = mix(dur, (crackle(1.2, 45.0, 1200.0, 4200.0, 0.45), 1.0, 0.08))
    sig = mix(dur, (crack, 0.5, 0.0), (thump, 1.0, 0.0), (body, 1.3, 0.0),
              (rumble, 2.2, 0.0), (debris, 0.35, 0.0))
    sig = saturate(sig, 2.2)
    return finish(sig, fade_out=0.25)


def elevdoor():
    dur = 0.95
    slide_len = 0.46
    slide_env = ramp_env([(0.0, 0.0), (0.06, 1.0), (0.38, 0.9), (slide_len, 0.0)])
    whoosh = filt(noise(slide_len), "band", lambda t: 450.0 + 1300.0 * t / slide_len, 1.8)
    whoosh = filt(whoosh, "low", 2600.0)
    whoosh = [s * slide_env(i / RATE) * (0.72 + 0.28 * math.sin(TWO_PI * 31.0 * i / RATE))
              for i, s in enumerate(whoosh)]
    motor = filt(osc(lambda t: 52.0 + 26.0 * t, slide_len, "saw"), "low", 420.0)
    motor = shape_env(motor, slide_env)
    thunk = mix(0.1, (shape_env(osc(115.0, 0.1), perc(0.002, 0.035)), 1.0, 0.0),
                (filt(shape_env(noise(0.05), perc(0.001, 0.012)), "low", 900.0), 0.8, 0.0))
    ding = bell(1318.5, 0.5, [(1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (2.76, 0.22, 0.45),
                              (5.40, 0.08, 0.2)], 0.2)
    sig = mix(dur, (whoosh, 1.4, 0.0), (motor, 0.35, 0.0), (thunk, 0.9, 0.43), (ding, 0.55, 0.45))
    return finish(sig, fade_out=0.12)


def bomb():
    dur = 0.3
    thud = shape_env(osc(lambda t: 92.0 + 75.0 * math.exp(-t / 0.02), dur), perc(0.002, 0.07))
    knock = filt(shape_env(noise(dur), perc(0.001, 0.03)), "band", 360.0, 3.0)
    ring = [a + 0.6 * b for a, b in zip(osc(520.0, dur), osc(833.0, dur))]
    ring = shape_env(ring, perc(0.002, 0.05))
    sig = mix(dur, (thud, 1.0, 0.0), (knock, 2.0, 0.0), (ring, 0.12, 0.0))
    sig = filt(sig, "low", 2000.0)
    return finish(sig, fade_out=0.04)


def key():
    dur = 0.6
    parts = []
    for when, level in ((0.0, 1.0), (0.045, 0.8), (0.105, 0.9), (0.16, 0.6),
                        (0.235, 0.55), (0.3, 0.35)):
        base = rng.uniform(2500.0, 4100.0)
        clink = bell(base, 0.15, [(1.0, 1.0, 1.0), (1.47, 0.6, 0.8), (2.09, 0.35, 0.6),
                                  (2.56, 0.2, 0.4)], rng.uniform(0.035, 0.07))
        tick = filt(shape_env(noise(0.004), perc(0.0003, 0.001)), "high", 3000.0)
        parts.append((clink, 0.55 * level, when))
        parts.append((tick, 0.4 * level, when))
    for i, hz in enumerate((1318.5, 1661.2, 1975.5, 2637.0)):
        note = [a + 0.25 * b for a, b in zip(osc(hz, 0.3), osc(2 * hz, 0.3))]
        parts.append((shape_env(note, perc(0.003, 0.1)), 0.45, 0.05 + 0.055 * i))
    return finish(mix(dur, *parts), fade_out=0.06, target_db=-17.5)


def fall():
    dur = 0.9
    pitch = glide(1700.0, 240.0, 0.86)
    vib = lambda t: pitch(t) * (1.0 + 0.018 * math.sin(TWO_PI * 6.5 * t))
    tone = [a + 0.12 * b for a, b in zip(osc(vib, dur), osc(lambda t: 2.0 * vib(t), dur))]
    breath = filt(noise(dur), "band", vib, 10.0)
    env = ramp_env([(0.0, 0.0), (0.02, 1.0), (0.7, 0.85), (dur, 0.0)])
    sig = mix(dur, (shape_env(tone, env), 1.0, 0.0), (shape_env(breath, env), 0.15, 0.0))
    return finish(sig, fade_out=0.03, target_db=-15.5)


def switch():
    dur = 0.17
    click_noise = filt(shape_env(noise(0.01), perc(0.0003, 0.0015)), "high", 2500.0)
    click_ping = shape_env(osc(3100.0, 0.04), perc(0.0005, 0.007))
    clack_noise = filt(shape_env(noise(0.02), perc(0.0005, 0.003)), "band", 1200.0, 1.0)
    clack_ping = [a + 0.7 * b for a, b in zip(osc(880.0, 0.08), osc(1460.0, 0.08))]
    clack_ping = shape_env(clack_ping, perc(0.0005, 0.018))
    clack_body = shape_env(osc(210.0, 0.08), perc(0.001, 0.025))
    sig = mix(dur, (click_noise, 0.8, 0.0), (click_ping, 0.5, 0.0),
              (clack_noise, 1.2, 0.068), (clack_ping, 0.7, 0.068), (clack_body, 0.8, 0.068))
    return finish(sig, fade_in=0.0005, fade_out=0.02)


def bowlfall():
    dur = 0.95
    drop = shape_env(osc(lambda t: 70.0 + 60.0 * math.exp(-t / 0.03), 0.2), perc(0.002, 0.06))

    def roll(t):
        # The ball's rolling beat slows from 16 to about 8 per second.
        return 0.55 + 0.45 * abs(math.sin(math.pi * 16.0 * t - 0.5 * math.pi * 9.0 * t * t))
    rumble = filt(noise(dur), "low", lambda t: 90.0 + 650.0 * math.exp(-t / 0.35), 1.4)
    rumble = [s * roll(i / RATE) for i, s in enumerate(rumble)]
    rumble = shape_env(rumble, perc(0.015, 0.33))
    tone = filt(osc(glide(190.0, 45.0, 0.9), dur, "triangle"), "low", 600.0)
    tone = shape_env(tone, perc(0.01, 0.3))
    sig = mix(dur, (drop, 0.6, 0.0), (rumble, 2.6, 0.0), (tone, 0.6, 0.0))
    sig = saturate(sig, 1.5)
    return finish(sig, fade_out=0.2)


def ouch():
    dur = 0.32
    pitch = ramp_env([(0.0, 620.0), (0.05, 920.0), (0.22, 470.0), (dur, 440.0)])
    source = osc(pitch, dur, "saw")
    f1 = ramp_env([(0.0, 760.0), (0.06, 760.0), (0.2, 360.0)])
    f2 = ramp_env([(0.0, 1300.0), (0.06, 1300.0), (0.2, 780.0)])
    voice = [a + 0.7 * b + 0.25 * c for a, b, c in zip(filt(source, "band", f1, 5.0),
                                                         filt(source, "band", f2, 7.0),
                                                         filt(source, "band", 2700.0, 8.0))]
    voice = shape_env(voice, ramp_env([(0.0, 0.0), (0.012, 1.0), (0.19, 0.9), (0.23, 0.0)]))
    ch = filt(filt(noise(0.08), "high", 2500.0), "band", 3600.0, 1.2)
    ch = shape_env(ch, ramp_env([(0.0, 0.0), (0.012, 1.0), (0.08, 0.0)]))
    sig = mix(dur, (voice, 1.0, 0.0), (ch, 0.35, 0.215))
    return finish(sig, fade_out=0.02)


def dead():
    notes = ((392.0, 0.3), (370.0, 0.3), (349.2, 0.3), (329.6, 0.62))
    dur = sum(d for _, d in notes) + 0.02
    parts = []
    start = 0.0
    for k, (hz, length) in enumerate(notes):
        last = k == len(notes) - 1
        if last:
            pitch = lambda t, hz=hz: hz * (1.0 - 0.05 * min(1.0, t / 0.6)) * (
                1.0 + 0.02 * min(1.0, t / 0.25) * math.sin(TWO_PI * 5.5 * t))
            cutoff = ramp_env([(0.0, 350.0), (0.09, 1900.0), (0.35, 900.0), (length, 400.0)])
            env = ramp_env([(0.0, 0.0), (0.03, 1.0), (0.3, 0.85), (length, 0.0)])
        else:
            pitch = hz
            cutoff = ramp_env([(0.0, 350.0), (0.09, 1900.0), (length, 600.0)])
            env = ramp_env([(0.0, 0.0), (0.03, 1.0), (length - 0.05, 0.85), (length - 0.01, 0.0)])
        tone = [a + 0.5 * b for a, b in zip(osc(pitch, length, "saw"), osc(pitch, length, "square"))]
        tone = filt(tone, "low", cutoff, 2.5)
        parts.append((shape_env(tone, env), 1.0, start))
        start += length
    return finish(mix(dur, *parts), fade_out=0.03, target_db=-15.5)


def tbomb():
    dur = 0.07
    snap = filt(shape_env(noise(0.01), perc(0.0002, 0.0012)), "band", 4200.0, 1.5)
    ping = [a + 0.6 * b for a, b in zip(osc(2250.0, dur), osc(1380.0, dur))]
    ping = shape_env(ping, perc(0.0004, 0.008))
    sig = mix(dur, (snap, 1.0, 0.0), (ping, 0.6, 0.0))
    return finish(sig, fade_in=0.0003, fade_out=0.015)


def slug():
    dur = 0.3
    centre = lambda t: 260.0 + 900.0 * math.sin(math.pi * min(1.0, t / 0.2)) ** 1.5
    goo = filt(noise(0.04 + dur), "low", 35.0)
    goo = goo[count(0.04):]
    peak = max(abs(s) for s in goo) or 1.0
    squish = filt(noise(dur), "band", centre, 5.0)
    squish = [s * (0.5 + 0.5 * g / peak) for s, g in zip(squish, goo)]
    squish = shape_env(squish, ramp_env([(0.0, 0.0), (0.015, 1.0), (0.15, 0.8), (0.23, 0.0)]))
    pop1 = shape_env(osc(glide(240.0, 700.0, 0.03), 0.05), perc(0.002, 0.015))
    pop2 = shape_env(osc(glide(320.0, 950.0, 0.025), 0.05), perc(0.002, 0.02))
    sig = mix(dur, (squish, 1.6, 0.0), (pop1, 0.35, 0.05), (pop2, 0.45, 0.17))
    sig = filt(sig, "low", 3200.0)
    # The squelch repeats for as long as any slug moves: it sits well under
    # the room's music rather than at the level of a one-off effect.
    return finish(sig, fade_out=0.03, target_db=SLUG_RMS_DB)


def laser():
    dur = 0.45
    sweep = glide(2600.0, 210.0, 0.42)
    wob = lambda t: sweep(t) * (1.0 + 0.09 * math.sin(TWO_PI * 38.0 * t))
    a = osc(wob, dur, "square")
    b = osc(lambda t: wob(t) * 1.015, dur, "saw")
    tone = filt([x + 0.6 * y for x, y in zip(a, b)], "low", 6000.0)
    sig = shape_env(tone, ramp_env([(0.0, 0.0), (0.004, 1.0), (0.15, 0.75), (dur, 0.0)]))
    # Bright and buzzy: it reads as loud, so it sits a little lower.
    return finish(sig, fade_out=0.02, target_db=-16.5)


def soda():
    dur = 0.85
    pop = mix(0.05, (filt(shape_env(noise(0.01), perc(0.0003, 0.002)), "high", 1500.0), 0.8, 0.0),
              (shape_env(osc(glide(950.0, 300.0, 0.025), 0.05), perc(0.001, 0.012)), 1.0, 0.0))
    hiss = filt(noise(0.6), "high", 4800.0)
    hiss = shape_env(hiss, ramp_env([(0.0, 0.0), (0.01, 1.0), (0.6, 0.0)]))
    fizz = crackle(0.6, 260.0, 4000.0, 8000.0, 0.25)
    parts = [(pop, 1.0, 0.0), (hiss, 0.1, 0.02), (fizz, 0.4, 0.02)]
    for when, base in ((0.43, 170.0), (0.63, 150.0)):
        g_pitch = ramp_env([(0.0, base), (0.04, base * 2.4), (0.1, base * 1.5)])
        gulp = filt(osc(g_pitch, 0.12, "triangle"), "low", 900.0)
        gulp = shape_env(gulp, ramp_env([(0.0, 0.0), (0.01, 1.0), (0.07, 0.7), (0.12, 0.0)]))
        glug = filt(shape_env(noise(0.06), perc(0.002, 0.02)), "band", 450.0, 3.0)
        parts += [(gulp, 1.4, when), (glug, 1.2, when)]
    return finish(mix(dur, *parts), fade_out=0.04)


def battery():
    dur = 0.8
    rise = glide(110.0, 440.0, 0.68)
    hum = filt(osc(rise, dur, "saw"), "low", lambda t: 350.0 + 3800.0 * min(1.0, t / 0.68), 1.5)
    buzz = lambda t: 0.72 + 0.28 * (1.0 if math.sin(TWO_PI * 60.0 * t) > 0 else -1.0)
    hum = [s * buzz(i / RATE) for i, s in enumerate(hum)]
    whine = osc(lambda t: 4.0 * rise(t), dur)
    sparks = crackle(0.7, 60.0, 2800.0, 5200.0, 10.0)
    env = ramp_env([(0.0, 0.0), (0.02, 0.45), (0.66, 1.0), (0.72, 0.6), (dur, 0.0)])
    blip = shape_env(osc(1760.0, 0.12), perc(0.002, 0.04))
    sig = mix(dur, (shape_env(hum, env), 1.0, 0.0), (shape_env(whine, env), 0.22, 0.0),
              (sparks, 0.25, 0.0), (blip, 0.35, 0.67))
    return finish(sig, fade_out=0.03)


def teleport():
    dur = 0.9
    notes = (523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0, 2093.0, 2637.0, 3136.0)
    parts = []
    for i, hz in enumerate(notes):
        tone = [a + b for a, b in zip(osc(hz, 0.32), osc(hz + 5.0, 0.32, phase=0.25))]
        parts.append((shape_env(tone, perc(0.004, 0.11)), 0.5, i * 0.058))
    whoosh = filt(noise(dur), "band", glide(500.0, 5000.0, 0.7), 3.0)
    whoosh = shape_env(whoosh, ramp_env([(0.0, 0.0), (0.3, 1.0), (0.6, 0.6), (dur, 0.0)]))
    parts.append((whoosh, 0.5, 0.0))
    sig = mix(dur, *parts)
    sig = [s * (0.75 + 0.25 * math.sin(TWO_PI * 17.0 * i / RATE)) for i, s in enumerate(sig)]
    return finish(sig, fade_out=0.15, target_db=-16.0)


EFFECTS = (
    ("explode.wav", explode),
    ("elevdoor.wav", elevdoor),
    ("bomb.wav", bomb),
    ("key.wav", key),
    ("fall.wav", fall),
    ("Switch.wav", switch),
    ("Bowlfall.wav", bowlfall),
    ("Ouch.wav", ouch),
    ("Dead.wav", dead),
    ("tbomb.wav", tbomb),
    ("slug.wav", slug),
    ("laser.wav", laser),
    ("soda.wav", soda),
    ("battery.wav", battery),
    ("teleport.wav", teleport),
)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "sound")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in EFFECTS:
        sig = make()
        write_wav(os.path.join(out_dir, name), sig)
        peak = max(abs(s) for s in sig)
        rms = math.sqrt(sum(s * s for s in sig) / len(sig))
        print("%-13s %5.3f s  peak %6.1f dBFS  rms %6.1f dBFS"
              % (name, len(sig) / RATE, 20 * math.log10(peak), 20 * math.log10(rms)))


if __name__ == "__main__":
    main()
