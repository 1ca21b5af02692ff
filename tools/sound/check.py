#!/usr/bin/env python3
"""Check the committed sound effects and songs.

    check.py [DATA_FOLDER]     (default: data/ of this repository)

Effects: all fifteen present, mono 16-bit PCM at 22050 Hz, length within
bounds, peak below -0.9 dBFS, no click at either end, loudness in range.
Songs: Song1..Song4.mid and the room songs in midi/ present, valid Standard
MIDI Files of format 1, 30 to 90 seconds long by their ticks and tempo,
every note-on matched by a note-off, no long silence at start or end, drums
on channel 10. Prints one line per file and exits 1 if anything is wrong.
"""

import math
import os
import struct
import sys
import wave

EFFECTS = ["explode.wav", "elevdoor.wav", "bomb.wav", "key.wav", "fall.wav", "Switch.wav",
           "Bowlfall.wav", "Ouch.wav", "Dead.wav", "tbomb.wav", "slug.wav", "laser.wav",
           "soda.wav", "battery.wav", "teleport.wav"]
LONG_EFFECTS = {"explode.wav": 1.7, "Dead.wav": 1.7}   # the rest stay under one second
QUIET_EFFECTS = {"tbomb.wav", "Switch.wav", "slug.wav"}  # ticks, clicks and the repeated squelch sit lower
MENU_SONGS = ["Song1.mid", "Song2.mid", "Song3.mid", "Song4.mid"]
ROOM_SONGS = ["tower1.mid", "tower2.mid", "cave.mid", "boss.mid", "puzzle.mid", "finale.mid"]

PEAK_MAX_DB = -0.9
RMS_RANGE_DB = (-24.0, -12.0)
RMS_SPREAD_DB = 6.0


def db(x):
    return 20.0 * math.log10(max(x, 1e-9))


def check_effect(path):
    """Return (problems, rms_db, summary)."""
    name = os.path.basename(path)
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != 22050:
            return (["%s: want mono 16-bit 22050 Hz, got %d ch %d-bit %d Hz"
                     % (name, w.getnchannels(), 8 * w.getsampwidth(), w.getframerate())], None, "")
        if w.getcomptype() != "NONE":
            return (["%s: not PCM" % name], None, "")
        n = w.getnframes()
        samples = struct.unpack("<%dh" % n, w.readframes(n))
    problems = []
    seconds = n / 22050.0
    longest = LONG_EFFECTS.get(name, 1.0)
    if not 0.03 <= seconds < longest:
        problems.append("%s: %.3f s long, want 0.03 to %.1f s" % (name, seconds, longest))
    if not samples:
        return problems + ["%s: empty" % name], None, ""
    peak = max(abs(s) for s in samples) / 32768.0
    rms = math.sqrt(sum(s * s for s in samples) / n) / 32768.0
    if db(peak) > PEAK_MAX_DB:
        problems.append("%s: peak %.2f dBFS is above %.1f dBFS" % (name, db(peak), PEAK_MAX_DB))
    edge = 0.01 * 32768
    if abs(samples[0]) > edge or abs(samples[-1]) > edge:
        problems.append("%s: starts or ends away from zero (a click)" % name)
    low = RMS_RANGE_DB[0] - (6.0 if name in QUIET_EFFECTS else 0.0)
    if not low <= db(rms) <= RMS_RANGE_DB[1]:
        problems.append("%s: RMS %.1f dBFS outside %.0f..%.0f dBFS" % (name, db(rms), low, RMS_RANGE_DB[1]))
    return problems, db(rms), "%.3f s  peak %.1f dBFS  RMS %.1f dBFS" % (seconds, db(peak), db(rms))


def read_vlq(data, i):
    value = 0
    while True:
        if i >= len(data):
            raise ValueError("variable-length number runs past the track end")
        b = data[i]
        i += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, i


def parse_midi(path):
    """Return (division, tracks); each track a list of (tick, kind, channel, a, b)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"MThd":
        raise ValueError("no MThd header")
    length, fmt, ntracks, division = struct.unpack(">IHHH", data[4:14])
    if length != 6 or fmt != 1:
        raise ValueError("header length %d format %d, want 6 and format 1" % (length, fmt))
    if division & 0x8000 or division == 0:
        raise ValueError("division must be ticks per quarter note")
    pos = 14
    tracks = []
    for k in range(ntracks):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError("track %d: no MTrk chunk" % k)
        (size,) = struct.unpack(">I", data[pos + 4:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if len(body) != size:
            raise ValueError("track %d: chunk runs past the file end" % k)
        pos += 8 + size
        events = []
        tick = 0
        i = 0
        status = None
        ended = False
        while i < len(body):
            delta, i = read_vlq(body, i)
            tick += delta
            b = body[i]
            if b == 0xFF:
                kind = body[i + 1]
                ln, i = read_vlq(body, i + 2)
                payload = body[i:i + ln]
                i += ln
                events.append((tick, "meta", None, kind, payload))
                if kind == 0x2F:
                    ended = True
                    break
                continue
            if b in (0xF0, 0xF7):
                ln, i = read_vlq(body, i + 1)
                i += ln
                continue
            if b & 0x80:
                status = b
                i += 1
            elif status is None:
                raise ValueError("track %d: running status without a status byte" % k)
            hi, ch = status & 0xF0, status & 0x0F
            nbytes = 1 if hi in (0xC0, 0xD0) else 2
            args = body[i:i + nbytes]
            i += nbytes
            a = args[0]
            b2 = args[1] if nbytes == 2 else 0
            events.append((tick, hi, ch, a, b2))
        if not ended:
            raise ValueError("track %d: no End of Track event" % k)
        tracks.append(events)
    return division, tracks


def check_song(path):
    name = os.path.basename(path)
    try:
        division, tracks = parse_midi(path)
    except (ValueError, IndexError, struct.error) as e:
        return ["%s: %s" % (name, e)], ""
    problems = []
    tempos = sorted((t, int.from_bytes(p, "big")) for tr in tracks for (t, k, _, kind, p) in tr
                    if k == "meta" and kind == 0x51)
    if not tempos:
        problems.append("%s: no tempo event" % name)
        tempos = [(0, 500000)]
    elif tempos[0][0] != 0:
        problems.append("%s: the first tempo event is not at the start" % name)

    def seconds(tick):
        total, last_tick, last_tempo = 0.0, 0, 500000
        for t, tempo in tempos:
            if t >= tick:
                break
            total += (t - last_tick) * last_tempo / division / 1e6
            last_tick, last_tempo = t, tempo
        return total + (tick - last_tick) * last_tempo / division / 1e6

    end = max(tr[-1][0] for tr in tracks)
    length = seconds(end)
    if not 30.0 <= length <= 90.0:
        problems.append("%s: %.1f s long, want 30 to 90 s" % (name, length))
    first_on, last_off = None, 0
    channels = set()
    for k, tr in enumerate(tracks):
        sounding = {}
        programs = set()
        for tick, hi, ch, a, b in tr:
            if hi == 0xC0:
                programs.add(ch)
            if hi == 0x90 and b > 0:
                sounding[(ch, a)] = sounding.get((ch, a), 0) + 1
                channels.add(ch)
                if ch != 9 and ch not in programs:
                    problems.append("%s: track %d plays on channel %d before a program change"
                                    % (name, k, ch + 1))
                    programs.add(ch)
                first_on = tick if first_on is None else min(first_on, tick)
            elif hi == 0x80 or (hi == 0x90 and b == 0):
                if not sounding.get((ch, a)):
                    problems.append("%s: track %d note-off without note-on (channel %d key %d, tick %d)"
                                    % (name, k, ch + 1, a, tick))
                else:
                    sounding[(ch, a)] -= 1
                last_off = max(last_off, tick)
        hanging = [key for key, n in sounding.items() if n]
        if hanging:
            problems.append("%s: track %d leaves %d notes sounding at its end" % (name, k, len(hanging)))
    if first_on is None:
        return problems + ["%s: no notes" % name], ""
    if seconds(first_on) > 0.5:
        problems.append("%s: first note only at %.1f s" % (name, seconds(first_on)))
    if length - seconds(last_off) > 2.0:
        problems.append("%s: %.1f s of silence at the end" % (name, length - seconds(last_off)))
    if 9 not in channels:
        problems.append("%s: no drums on channel 10" % name)
    return problems, "%.1f s, %d tracks" % (length, len(tracks))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data")
    problems = []
    levels = {}
    results = []   # one True/False per file checked
    for name in EFFECTS:
        path = os.path.join(data, "sound", name)
        if not os.path.isfile(path):
            problems.append("missing effect sound/%s" % name)
            results.append(False)
            continue
        found, rms, summary = check_effect(path)
        problems += found
        results.append(not found)
        if rms is not None and name not in QUIET_EFFECTS:
            levels[name] = rms
        print("%-8s sound/%-13s %s" % ("FAIL" if found else "ok", name, summary))
    if levels and max(levels.values()) - min(levels.values()) > RMS_SPREAD_DB:
        problems.append("effects differ in loudness by %.1f dB (more than %.0f dB)"
                        % (max(levels.values()) - min(levels.values()), RMS_SPREAD_DB))
    midi_dir = os.path.join(data, "midi")
    extra = sorted(n for n in os.listdir(midi_dir) if n.lower().endswith(".mid")
                   and n not in ROOM_SONGS) if os.path.isdir(midi_dir) else []
    for rel in MENU_SONGS + ["midi/" + n for n in ROOM_SONGS + extra]:
        path = os.path.join(data, rel)
        if not os.path.isfile(path):
            problems.append("missing song %s" % rel)
            results.append(False)
            continue
        found, summary = check_song(path)
        problems += found
        results.append(not found)
        print("%-8s %-19s %s" % ("FAIL" if found else "ok", rel, summary))
    spread_ok = not any(p.startswith("effects differ") for p in problems)
    results.append(spread_ok)
    for p in problems:
        print("problem: " + p, file=sys.stderr)
    sys.stderr.flush()
    print("sound: %d passed, %d failed" % (results.count(True), results.count(False)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
