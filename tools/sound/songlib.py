"""Small music notation and Standard MIDI File writer used by make_songs.py.

Standard library only.

Note text (melody and bass tracks)
    C4:4        C in octave 4 (middle C is C4), a quarter note
    F#3:8.      dotted eighth; durations 1 2 4 8 16 32, "." dotted, "t" triplet
    Bb4:2+8     durations joined with "+" are added (a tied note)
    C4,E4,G4:2  several pitches at once
    r:4         a rest
    A4:8!  A4:8?   louder (accent) / softer
    D2:8*4      the same token four times
    [ ... ]2    the bracketed tokens twice
    v90         velocity for the following notes
    |           bar line: the generator checks every bar is full

Chord text (accompaniment tracks)
    Dm:2 G7:2 | C:1     chord symbols with durations, voiced automatically
    @name               switch to the rhythm pattern "name" of the song
    A pattern is a string of steps spread evenly over one bar: "x" plays the
    whole chord ("X" louder), a digit plays one chord tone counted from the
    bottom (4 and up repeat the chord an octave higher), "-" holds, "." rests.

Drum text
    main*3 fill         one named pattern per bar; patterns are written as
                        lines "instrument[:velocity] steps" with "x" hit,
                        "X" accent, "o" ghost note, "." nothing.
"""

import random
import re
import struct

PPQ = 480

NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

DRUMS = {
    "kick": 36, "kick2": 35, "rim": 37, "snare": 38, "clap": 39, "snare2": 40,
    "tomlo": 41, "hat": 42, "tomlo2": 43, "pedal": 44, "tommid": 45, "ohat": 46,
    "tommid2": 47, "tomhi": 48, "crash": 49, "tomhi2": 50, "ride": 51, "china": 52,
    "bell": 53, "tamb": 54, "splash": 55, "cowbell": 56, "crash2": 57,
    "shaker": 70, "cabasa": 69, "claves": 75, "woodhi": 76, "woodlo": 77,
    "triangle": 81, "triangle_m": 80, "chimes": 84,
}

CHORD_KINDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "5": (0, 7), "dim": (0, 3, 6), "aug": (0, 4, 8),
    "sus2": (0, 2, 7), "sus4": (0, 5, 7), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9),
    "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "dim7": (0, 3, 6, 9), "m7b5": (0, 3, 6, 10), "add9": (0, 4, 7, 14),
    "madd9": (0, 3, 7, 14), "7sus4": (0, 5, 7, 10),
}


class NotationError(Exception):
    pass


def pitch(name):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise NotationError("bad pitch %r" % name)
    value = NOTE_BASE[m.group(1)] + {"": 0, "#": 1, "b": -1}[m.group(2)]
    midi = (int(m.group(3)) + 1) * 12 + value
    if not 0 <= midi <= 127:
        raise NotationError("pitch out of range %r" % name)
    return midi


def duration(text):
    total = 0
    for part in text.split("+"):
        m = re.fullmatch(r"(1|2|4|8|16|32)(\.?)(t?)", part)
        if not m:
            raise NotationError("bad duration %r" % text)
        ticks = PPQ * 4 // int(m.group(1))
        if m.group(2):
            ticks = ticks * 3 // 2
        if m.group(3):
            ticks = ticks * 2 // 3
        total += ticks
    return total


def expand(text):
    """Tokens of a text, with [ ... ]N groups and TOKEN*N repeats unrolled."""
    text = text.replace("[", " [ ").replace("|", " | ")
    text = re.sub(r"\]\s*(\d+)", r" ]\1 ", text)
    tokens = text.split()
    out = []
    stack = [out]
    for tok in tokens:
        if tok == "[":
            stack.append([])
        elif tok.startswith("]"):
            if len(stack) < 2:
                raise NotationError("unmatched ]")
            group = stack.pop()
            stack[-1].extend(group * int(tok[1:] or 1))
        else:
            m = re.fullmatch(r"(.+)\*(\d+)", tok)
            if m and tok[0] != "@":
                stack[-1].extend([m.group(1)] * int(m.group(2)))
            else:
                stack[-1].append(tok)
    if len(stack) != 1:
        raise NotationError("unmatched [")
    return out


class Note:
    __slots__ = ("start", "length", "pitch", "velocity")

    def __init__(self, start, length, pitch_, velocity):
        self.start, self.length, self.pitch, self.velocity = start, length, pitch_, velocity


class Bars:
    """Keeps the running position and checks bar lines."""

    def __init__(self, bar_len, where):
        self.bar_len = bar_len
        self.where = where
        self.pos = 0
        self.bar = 0

    def bar_line(self):
        self.bar += 1
        if self.pos != self.bar * self.bar_len:
            raise NotationError("%s: bar %d holds %d ticks, not %d"
                                % (self.where, self.bar,
                                   self.pos - (self.bar - 1) * self.bar_len, self.bar_len))

    def end(self):
        if self.pos % self.bar_len:
            raise NotationError("%s: ends inside a bar (%d ticks)" % (self.where, self.pos))
        return self.pos


def parse_notes(text, bar_len, velocity, gate, where):
    bars = Bars(bar_len, where)
    notes = []
    for tok in expand(text):
        if tok == "|":
            bars.bar_line()
            continue
        m = re.fullmatch(r"v(\d+)", tok)
        if m:
            velocity = int(m.group(1))
            continue
        m = re.fullmatch(r"([^:]+):([0-9.t+]+)([!?]*)", tok)
        if not m:
            raise NotationError("%s: bad token %r" % (where, tok))
        ticks = duration(m.group(2))
        if m.group(1) != "r":
            vel = velocity + 14 * m.group(3).count("!") - 18 * m.group(3).count("?")
            sounding = max(1, int(ticks * gate))
            for p in m.group(1).split(","):
                notes.append(Note(bars.pos, sounding, pitch(p), vel))
        bars.pos += ticks
    return notes, bars.end()


def chord_tones(symbol):
    m = re.fullmatch(r"([A-G][#b]?)(.*)", symbol)
    if not m or m.group(2) not in CHORD_KINDS:
        raise NotationError("unknown chord %r" % symbol)
    root = pitch(m.group(1) + "0") % 12
    return [root + i for i in CHORD_KINDS[m.group(2)]]


def voice(symbol, centre, previous):
    """Closed voicing near centre, moving as little as possible from previous."""
    tones = chord_tones(symbol)
    if symbol.endswith("5") and len(tones) == 2:
        # Power chords stay in root position: root, fifth, octave.
        root = min(range(centre - 6, centre + 6), key=lambda p: ((p - tones[0]) % 12, abs(p - centre)))
        return [root, root + 7, root + 12]
    best, best_cost = None, None
    for low in range(centre - 7, centre + 6):
        if (low - tones[0]) % 12 not in [(t - tones[0]) % 12 for t in tones]:
            continue
        # Build the inversion whose lowest note is `low`.
        classes = sorted({(t - low) % 12 for t in tones})
        voicing = [low + c for c in classes]
        if previous:
            cost = sum(abs(a - b) for a, b in zip(voicing, previous)) + abs(len(voicing) - len(previous))
        else:
            cost = abs(voicing[0] - centre)
        if best_cost is None or cost < best_cost:
            best, best_cost = voicing, cost
    return best


def parse_chords(text, bar_len, velocity, gate, centre, patterns, where):
    bars = Bars(bar_len, where)
    notes = []
    pattern = "x" + "-" * 15
    previous = None
    for tok in expand(text):
        if tok == "|":
            bars.bar_line()
            continue
        if tok.startswith("@"):
            if tok[1:] not in patterns:
                raise NotationError("%s: unknown pattern %r" % (where, tok))
            pattern = patterns[tok[1:]]
            continue
        m = re.fullmatch(r"v(\d+)", tok)
        if m:
            velocity = int(m.group(1))
            continue
        m = re.fullmatch(r"([^:]+):([0-9.t+]+)", tok)
        if not m:
            raise NotationError("%s: bad token %r" % (where, tok))
        start, ticks = bars.pos, duration(m.group(2))
        bars.pos += ticks
        if m.group(1) == "r":
            continue
        voicing = voice(m.group(1), centre, previous)
        previous = voicing
        if bar_len % len(pattern):
            raise NotationError("%s: pattern of %d steps does not divide the bar" % (where, len(pattern)))
        step = bar_len // len(pattern)
        end = start + ticks
        first = True
        t = start - start % step
        while t < end:
            k = (t % bar_len) // step
            ch = pattern[k]
            if first and ch in "-.":
                # A chord that starts on a held step takes the last hit before it.
                j = k
                while pattern[j] in "-.":
                    j = (j - 1) % len(pattern)
                    if j == k:
                        break
                ch = pattern[j] if ch == "-" else ch
            first = False
            if ch not in "-.":
                hold = 1
                while pattern[(k + hold) % len(pattern)] == "-" and k + hold < len(pattern):
                    hold += 1
                note_end = min(end, t + hold * step)
                sounding = max(1, int((note_end - max(t, start)) * gate))
                vel = velocity + (14 if ch == "X" else 0)
                if ch in "xX":
                    chosen = voicing
                else:
                    i = int(ch)
                    chosen = [voicing[i % len(voicing)] + 12 * (i // len(voicing))]
                for p in chosen:
                    notes.append(Note(max(t, start), sounding, p, vel))
            t += step
    return notes, bars.end()


def parse_drums(text, bar_len, patterns, where):
    notes = []
    pos = 0
    for tok in expand(text):
        if tok == "|":
            continue
        if tok not in patterns:
            raise NotationError("%s: unknown drum pattern %r" % (where, tok))
        for line in patterns[tok].strip().splitlines():
            name, steps = line.split(None, 1)
            steps = steps.replace(" ", "").replace("|", "")
            inst, _, vel = name.partition(":")
            if inst not in DRUMS:
                raise NotationError("%s: unknown drum %r" % (where, inst))
            vel = int(vel or 90)
            if bar_len % len(steps):
                raise NotationError("%s: pattern %r line %r does not divide the bar" % (where, tok, inst))
            step = bar_len // len(steps)
            for k, ch in enumerate(steps):
                if ch == ".":
                    continue
                v = {"x": vel, "X": vel + 25, "o": vel - 30}.get(ch)
                if v is None:
                    raise NotationError("%s: bad drum step %r" % (where, ch))
                notes.append(Note(pos + k * step, min(step, PPQ // 4), DRUMS[inst], v))
        pos += bar_len
    return notes, pos


class Track:
    def __init__(self, name, program, channel, kind="notes", volume=100, pan=64, reverb=40,
                 velocity=90, gate=0.9, centre=60, transpose=0, chorus=0):
        self.name, self.program, self.channel, self.kind = name, program, channel, kind
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.velocity, self.gate, self.centre, self.transpose = velocity, gate, centre, transpose


class Song:
    def __init__(self, title, tempo, meter, key, tracks, sections, form,
                 patterns=None, drum_patterns=None, seed=1):
        self.title, self.tempo, self.meter, self.key = title, tempo, meter, key
        self.tracks, self.sections, self.form = tracks, sections, form
        self.patterns = patterns or {}
        self.drum_patterns = drum_patterns or {}
        self.seed = seed

    @property
    def bar_len(self):
        num, den = self.meter
        return PPQ * 4 * num // den

    def render(self, times=1):
        """Per track (name, notes) and the total length in ticks."""
        per_track = {t.name: [] for t in self.tracks}
        pos = 0
        for _ in range(times):
            for sec_name in self.form:
                section = self.sections[sec_name]
                unknown = set(section) - set(per_track)
                if unknown:
                    raise NotationError("section %s names unknown tracks %s" % (sec_name, unknown))
                lengths = {}
                for track in self.tracks:
                    text = section.get(track.name)
                    if text is None:
                        continue
                    where = "%s/%s/%s" % (self.title, sec_name, track.name)
                    if track.kind == "notes":
                        notes, length = parse_notes(text, self.bar_len, track.velocity, track.gate, where)
                    elif track.kind == "chords":
                        notes, length = parse_chords(text, self.bar_len, track.velocity, track.gate,
                                                     track.centre, self.patterns, where)
                    else:
                        notes, length = parse_drums(text, self.bar_len, self.drum_patterns, where)
                    lengths[track.name] = length
                    for n in notes:
                        n.start += pos
                        n.pitch += track.transpose
                    per_track[track.name].extend(notes)
                if len(set(lengths.values())) != 1:
                    raise NotationError("section %s: tracks differ in length %s" % (sec_name, lengths))
                pos += lengths.popitem()[1]
        return per_track, pos

    def seconds(self, ticks):
        return ticks / PPQ * 60.0 / self.tempo


# ---------------------------------------------------------------- MIDI file

def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return bytes([0xFF, kind]) + vlq(len(data)) + data


def chunk(events, end):
    """events: (tick, order, bytes); ends with End of Track at tick end."""
    events = sorted(events, key=lambda e: (e[0], e[1]))
    body = bytearray()
    now = 0
    for tick, _, data in events:
        if tick > end:
            raise NotationError("event after the end of the song")
        body += vlq(tick - now) + data
        now = tick
    body += vlq(end - now) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


KEYS = {"C": 0, "G": 1, "D": 2, "A": 3, "E": 4, "B": 5, "F#": 6, "F": -1, "Bb": -2, "Eb": -3,
        "Ab": -4, "Db": -5}


def key_signature(key):
    minor = key.endswith("m")
    tonic = key[:-1] if minor else key
    if minor:
        # A minor shares C major's signature: count from the relative major.
        rel = (pitch(tonic + "4") + 3) % 12
        names = {pitch(k + "4") % 12: k for k in KEYS}
        sf = KEYS[names[rel]]
    else:
        sf = KEYS[tonic]
    return bytes([sf & 0xFF, 1 if minor else 0])


def channel_volume(volume, level_db):
    """A channel volume (controller 7) moved by level_db decibels: a synthesiser
    takes the volume's square as the gain (40 log10 of the value over 127)."""
    return max(1, min(127, round(volume * 10 ** (level_db / 40))))


def midi_bytes(song, times=1, level_db=0.0):
    per_track, end = song.render(times)
    rnd = random.Random(song.seed)
    num, den = song.meter
    conductor = [
        (0, 0, meta(0x03, song.title.encode("ascii"))),
        (0, 1, meta(0x58, bytes([num, den.bit_length() - 1, 24, 8]))),
        (0, 2, meta(0x59, key_signature(song.key))),
        (0, 3, meta(0x51, struct.pack(">I", round(60000000 / song.tempo))[1:])),
    ]
    chunks = [chunk(conductor, end)]
    for track in song.tracks:
        ch = track.channel
        ev = [
            (0, 0, meta(0x03, track.name.encode("ascii"))),
            (0, 2, bytes([0xC0 | ch, track.program])),
            (0, 3, bytes([0xB0 | ch, 7, channel_volume(track.volume, level_db)])),
            (0, 4, bytes([0xB0 | ch, 10, track.pan])),
            (0, 5, bytes([0xB0 | ch, 91, track.reverb])),
            (0, 6, bytes([0xB0 | ch, 93, track.chorus])),
        ]
        notes = sorted(per_track[track.name], key=lambda n: (n.start, n.pitch))
        # The same key never sounds twice at once: an earlier note ends where
        # the next one of that pitch begins.
        last = {}
        for n in notes:
            prev = last.get(n.pitch)
            if prev is not None and prev.start + prev.length > n.start:
                prev.length = n.start - prev.start
            last[n.pitch] = n
        bar = song.bar_len
        beat = PPQ * 4 // den
        for n in notes:
            if n.length <= 0:
                continue
            if n.start + n.length > end:
                n.length = end - n.start
            vel = n.velocity + rnd.randint(-3, 3)
            if n.start % bar == 0:
                vel += 5
            elif n.start % beat == 0:
                vel += 2
            vel = max(1, min(127, vel))
            ev.append((n.start, 20, bytes([0x90 | ch, n.pitch, vel])))
            ev.append((n.start + n.length, 10, bytes([0x80 | ch, n.pitch, 0])))
        ev.append((end, 30, bytes([0xB0 | ch, 123, 0])))    # all notes off
        chunks.append(chunk(ev, end))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
    return header + b"".join(chunks), end
