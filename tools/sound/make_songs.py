#!/usr/bin/env python3
"""Write the game's music as Standard MIDI Files (format 1, General MIDI).

    make_songs.py              write data/Song1.mid .. Song4.mid and data/midi/*.mid
    make_songs.py --twice DIR  write every song played twice in a row into DIR,
                               to listen to the point where a song starts over

The tunes are written below in the note text described in songlib.py. Each
song loops: its last bar leads back into its first, every note ends inside
the song, and all tracks end together on the last bar line.
"""

import os
import sys

sys.dont_write_bytecode = True   # keep the source folder free of caches

from songlib import Song, Track, midi_bytes  # noqa: E402

PAD = "x" + "-" * 15

# ====================================================================
# Song 1: upbeat adventure theme (D major)
# ====================================================================

S1_MEL_A = """
D5:4. A4:8 D5:8 E5:8 F#5:4 | A5:2 F#5:4 D5:4 | G5:4. F#5:8 E5:8 D5:8 B4:4 | C#5:4 E5:4 A5:2 |
B5:4. A5:8 F#5:8 D5:8 B4:4 | G5:4. F#5:8 G5:8 A5:8 B5:4 | A5:4 G5:8 F#5:8 E5:4 C#5:4 |
"""
S1_BASS_A = """
D2:8 D3:8 A2:8 D3:8 D2:8 D3:8 A2:8 F#2:8 | D2:8 D3:8 A2:8 D3:8 D2:8 D3:8 E2:8 F#2:8 |
G2:8 G3:8 D3:8 G3:8 G2:8 G3:8 D3:8 B2:8 | A2:8 A3:8 E3:8 A3:8 A2:8 E3:8 C#3:8 A2:8 |
B2:8 B3:8 F#3:8 B3:8 B2:8 B3:8 F#3:8 D3:8 | G2:8 G3:8 D3:8 G3:8 G2:8 G3:8 A2:8 B2:8 |
E2:8 E3:8 B2:8 E3:8 A2:8 A3:8 E3:8 C#3:8 |
"""
S1_CH_A = "D:1 | D:1 | G:1 | A:1 | Bm:1 | G:1 | Em:2 A:2 |"

SONG1 = Song(
    title="Nibbet Sets Out", tempo=144, meter=(4, 4), key="D", seed=11,
    tracks=[
        Track("Trumpet", 56, 0, velocity=98, gate=0.88, reverb=50),
        Track("Strings", 48, 1, kind="chords", velocity=64, gate=0.98, centre=62, volume=84, pan=40),
        Track("Piano", 0, 2, kind="chords", velocity=66, gate=0.8, centre=66, volume=78, pan=88),
        Track("Bass", 33, 3, velocity=98, gate=0.8, volume=104),
        Track("Drums", 0, 9, kind="drums", volume=100),
    ],
    patterns={"pad": PAD, "arp": "0-1-2-3-2-1-0-1-", "arp2": "0-2-1-3-0-2-1-3-"},
    drum_patterns={
        "start": """
            crash:100 x...............
            kick:100  x.......x.x.....
            snare:92  ....x.......x...
            hat:72    ..x.x.x.x.x.x.x.
        """,
        "main": """
            kick:100  x.......x.x.....
            snare:92  ....x.......x...
            hat:72    x.x.x.x.x.x.x.xo
        """,
        "fill": """
            kick:100  x.......x.......
            snare:92  ....x.....o.xxXX
            hat:72    x.x.x.x.........
            tomhi:92  ........x.......
            tommid:92 .........x......
        """,
        "bstart": """
            crash:95  x...............
            kick:100  x.....x.........
            snare:92  ........x.......
            ride:70   ..x.x.x.x.x.x.x.
        """,
        "bridge": """
            kick:100  x.....x...x.....
            snare:92  ........x.......
            ride:70   x.x.x.x.x.x.x.x.
        """,
    },
    sections={
        "A": {
            "Trumpet": S1_MEL_A + "D5:2. r:4 |",
            "Strings": "@pad " + S1_CH_A + " D:1 |",
            "Piano": "@arp " + S1_CH_A + " D:1 |",
            "Bass": S1_BASS_A + "D2:8 D3:8 A2:8 D3:8 D2:4 A2:4 |",
            "Drums": "start main*6 fill",
        },
        "B": {
            "Trumpet": """
                F#5:8 F#5:8 F#5:8 E5:8 D5:4 B4:4 | D5:4. E5:8 D5:4 B4:4 | A4:4 D5:4 F#5:4 A5:4 |
                G5:4. F#5:8 E5:2 | F#5:8 F#5:8 F#5:8 E5:8 D5:4 F#5:4 | B5:4. A5:8 G5:4 D5:4 |
                E5:4 G#5:4 B5:4 D6:4 | C#6:4. B5:8 A5:4 G5:4 |
            """,
            "Strings": "@pad Bm:1 | G:1 | D:1 | A7:1 | Bm:1 | G:1 | E7:1 | A7:1 |",
            "Piano": "@arp2 Bm:1 | G:1 | D:1 | A7:1 | Bm:1 | G:1 | E7:1 | A7:1 |",
            "Bass": """
                B1:8 B2:8 F#2:8 B2:8 B1:8 B2:8 F#2:8 A2:8 | G1:8 G2:8 D2:8 G2:8 G1:8 G2:8 D2:8 F#2:8 |
                D2:8 D3:8 A2:8 D3:8 D2:8 D3:8 A2:8 D2:8 | A1:8 A2:8 E2:8 A2:8 A1:8 A2:8 C#3:8 A2:8 |
                B1:8 B2:8 F#2:8 B2:8 B1:8 B2:8 F#2:8 A2:8 | G1:8 G2:8 D2:8 G2:8 G1:8 G2:8 D2:8 F#2:8 |
                E2:8 E3:8 B2:8 E3:8 E2:8 E3:8 G#2:8 B2:8 | A2:8 A3:8 E3:8 A3:8 A2:8 G2:8 E2:8 C#2:8 |
            """,
            "Drums": "start main*6 fill",
        },
        "C": {
            "Trumpet": """
                B4:4 D5:4 G5:2 | A5:4. G5:8 F#5:4 E5:4 | F#5:2. C#5:4 | D5:4 C#5:4 B4:2 |
                B4:4 D5:4 G5:4 B5:4 | A5:4. B5:8 C#6:2 | D6:2 B5:4 F#5:4 | E5:2 A4:4 C#5:4 |
            """,
            "Strings": "@pad G:1 | A:1 | F#m:1 | Bm:1 | G:1 | A:1 | Bm:1 | Asus4:2 A7:2 |",
            "Piano": "@arp G:1 | A:1 | F#m:1 | Bm:1 | G:1 | A:1 | Bm:1 | Asus4:2 A7:2 |",
            "Bass": """
                G2:4 G2:8 D2:8 G2:4 B2:4 | A2:4 A2:8 E2:8 A2:4 C#3:4 | F#2:4 F#2:8 C#2:8 F#2:4 A2:4 |
                B1:4 B1:8 F#2:8 B2:4 A2:4 | G2:4 G2:8 D2:8 G2:4 B2:4 | A2:4 A2:8 E2:8 A2:4 C#3:4 |
                B2:4 B2:8 F#2:8 B2:4 D3:4 | A2:4 E2:4 A2:4 C#3:4 |
            """,
            "Drums": "bstart bridge*6 fill",
        },
        "A2": {
            "Trumpet": S1_MEL_A + "D5:4 r:8 A4:8 B4:8 C#5:8 E5:4 |",
            "Strings": "@pad " + S1_CH_A + " D:2 A7:2 |",
            "Piano": "@arp " + S1_CH_A + " D:2 A7:2 |",
            "Bass": S1_BASS_A + "D2:8 D3:8 A2:8 D3:8 A2:8 A3:8 E3:8 C#3:8 |",
            "Drums": "start main*6 fill",
        },
    },
    form=["A", "B", "A", "C", "A2"],
)


# ====================================================================
# Song 2: calm exploration (F major)
# ====================================================================

S2_MEL_A = """
C5:4. A4:8 F4:4 A4:4 | E5:2 C5:4 A4:4 | D5:4. C5:8 Bb4:4 D5:4 | C5:2. r:4 |
D5:4. E5:8 F5:4 A5:4 | G5:4. F5:8 D5:4 Bb4:4 | D5:4 F5:4 E5:4. C5:8 |
"""
S2_CH_A = "F:1 | Am:1 | Bb:1 | F:1 | Dm:1 | Gm:1 | Bb:2 C:2 |"
S2_BASS_A = "F2:2 C3:2 | A2:2 E2:2 | Bb2:2 F2:2 | F2:2 A2:4 C3:4 | D3:2 A2:2 | G2:2 D3:2 | Bb2:2 C3:2 |"
S2_CH_B = "Dm:1 | Bb:1 | F:1 | C:1 | Dm:1 | Bb:1 | Gm:1 | C7:1 |"

SONG2 = Song(
    title="Quiet Corridors", tempo=88, meter=(4, 4), key="F", seed=22,
    tracks=[
        Track("Flute", 73, 0, velocity=94, gate=0.92, volume=124, reverb=60),
        Track("Guitar", 24, 1, kind="chords", velocity=80, gate=0.95, centre=55, volume=116, pan=84),
        Track("Pad", 89, 2, kind="chords", velocity=56, gate=0.98, centre=60, volume=100, pan=44),
        Track("Bass", 32, 3, velocity=98, gate=0.9, volume=124),
        Track("Drums", 0, 9, kind="drums", volume=100),
    ],
    patterns={"pad": PAD, "pick": "0-1-2-3-4-3-2-1-"},
    drum_patterns={
        "start": """
            splash:55 x...............
            kick:70   x.......x.......
            rim:62    ....x.......x...
            hat:48    ..x.x.x.x.x.x.x.
        """,
        "soft": """
            kick:70   x.......x.......
            rim:62    ....x.......x...
            hat:48    x.x.x.x.x.x.x.x.
        """,
        "fill": """
            kick:70   x.......x.......
            rim:62    ....x...........
            hat:48    x.x.x.x.x.......
            tommid:66 ..........x.x...
            tomlo:66  ..............x.
        """,
    },
    sections={
        "A": {
            "Flute": S2_MEL_A + "F5:2. r:4 |",
            "Guitar": "@pick " + S2_CH_A + " F:1 |",
            "Pad": "@pad " + S2_CH_A + " F:1 |",
            "Bass": S2_BASS_A + " F2:2 C3:4 A2:4 |",
            "Drums": "start soft*6 fill",
        },
        "B": {
            "Flute": """
                A5:4. G5:8 F5:4 D5:4 | F5:4. D5:8 Bb4:2 | A4:4 C5:4 F5:4 A5:4 | G5:2. r:4 |
                A5:4. Bb5:8 A5:4 F5:4 | F5:4. G5:8 F5:4 D5:4 | Bb4:4 D5:4 G5:4 F5:4 | E5:2 G4:4 Bb4:4 |
            """,
            "Guitar": "@pick " + S2_CH_B,
            "Pad": "@pad " + S2_CH_B,
            "Bass": """
                D3:2 A2:2 | Bb2:2 F2:2 | F2:2 C3:2 | C3:2 G2:4 E2:4 |
                D3:2 A2:2 | Bb2:2 D3:2 | G2:2 D3:2 | C3:2 E2:4 G2:4 |
            """,
            "Drums": "start soft*6 fill",
        },
        "A2": {
            "Flute": S2_MEL_A + "F5:4 r:4 G4:8 A4:8 Bb4:4 |",
            "Guitar": "@pick " + S2_CH_A + " F:2 C7:2 |",
            "Pad": "@pad " + S2_CH_A + " F:2 C7:2 |",
            "Bass": S2_BASS_A + " F2:2 C3:4 E2:4 |",
            "Drums": "start soft*6 fill",
        },
    },
    form=["A", "B", "A2"],
)

# ====================================================================
# Song 3: tense, dark tower theme (D minor)
# ====================================================================

S3_MEL_A = """
D5:2 F5:4 E5:4 | D5:4. C5:8 Bb4:2 | G4:4 Bb4:4 D5:4 G5:4 | F5:4. E5:8 C#5:2 |
D5:2 A5:4 F5:4 | G5:4. F5:8 D5:2 | Bb4:4 D5:4 C#5:4 E5:4 |
"""
S3_CH_A = "Dm:1 | Bb:1 | Gm:1 | A:1 | Dm:1 | Bb:1 | Gm:2 A7:2 |"
S3_BASS_A = """
D2:4. D2:8 D2:2 | Bb1:4. Bb1:8 Bb1:2 | G1:4. G1:8 G1:2 | A1:4. A1:8 A1:2 |
D2:4. D2:8 D2:2 | Bb1:4. Bb1:8 Bb1:2 | G1:4. G1:8 A1:4. A1:8 |
"""
S3_TIMP_A = "D2:4 r:2. | r:1 | r:1 | A1:4 r:4 A1:8 A1:8 A1:4 | D2:4 r:2. | r:1 | G1:4 r:4 A1:4 A1:4 |"
S3_CH_B = "Bb:1 | C:1 | A:1 | Dm:1 | Bb:1 | Gm:1 | Edim:1 | A7:1 |"
S3_CH_C = "Dm:1 | Eb:1 | Dm:1 | A7:1 |"

SONG3 = Song(
    title="The Dark Tower", tempo=104, meter=(4, 4), key="Dm", seed=33,
    tracks=[
        Track("Oboe", 68, 0, velocity=92, gate=0.92, volume=110, reverb=60),
        Track("Strings", 48, 1, kind="chords", velocity=58, gate=0.98, centre=57, volume=96, pan=44),
        Track("Pizzicato", 45, 2, kind="chords", velocity=84, gate=0.8, centre=55, volume=110, pan=84),
        Track("Contrabass", 43, 3, velocity=92, gate=0.9, volume=112),
        Track("Timpani", 47, 4, velocity=96, gate=0.9, volume=104, pan=54),
        Track("Drums", 0, 9, kind="drums", volume=96),
    ],
    patterns={"pad": PAD, "ostinato": "0-2-1-2-0-2-1-2-", "climb": "0-1-2-3-0-1-2-3-"},
    drum_patterns={
        "start": """
            crash:82  x...............
            kick:96   x.....x...x.....
            rim:70    ....x.......x...
            hat:58    ..x...x...x...x.
        """,
        "tense": """
            kick:96   x.....x...x.....
            rim:70    ....x.......x...
            hat:58    ..x...x...x..xx.
        """,
        "fill": """
            kick:96   x.....x.........
            tomhi:84  ........x.......
            tommid:84 ..........x.x...
            tomlo:84  ..............xx
        """,
        "low": """
            kick:90   x.......x.......
            tomlo:66  ......x.......x.
            hat:50    ..x...x...x...x.
        """,
    },
    sections={
        "A": {
            "Oboe": S3_MEL_A + "D5:2. r:4 |",
            "Strings": "@pad " + S3_CH_A + " Dm:1 |",
            "Pizzicato": "@ostinato " + S3_CH_A + " Dm:1 |",
            "Contrabass": S3_BASS_A + "D2:4. D2:8 D2:2 |",
            "Timpani": S3_TIMP_A + "D2:4 r:2. |",
            "Drums": "start tense*6 fill",
        },
        "B": {
            "Oboe": """
                F5:4 F5:8 G5:8 F5:4 D5:4 | E5:4 E5:8 F5:8 E5:4 C5:4 | C#5:4 E5:4 A5:2 | A5:4. G5:8 F5:4 D5:4 |
                Bb5:2 A5:4 G5:4 | G5:2 F5:4 D5:4 | E5:4 G5:4 Bb5:4 G5:4 | A5:2 C#5:2 |
            """,
            "Strings": "@pad " + S3_CH_B,
            "Pizzicato": "@climb " + S3_CH_B,
            "Contrabass": """
                Bb1:4. Bb1:8 Bb1:2 | C2:4. C2:8 C2:2 | A1:4. A1:8 A1:2 | D2:4. D2:8 D2:2 |
                Bb1:4. Bb1:8 Bb1:2 | G1:4. G1:8 G1:2 | E1:4. E1:8 E1:2 | A1:4. A1:8 A1:4 C#2:4 |
            """,
            "Timpani": "r:1 | r:1 | A1:4 r:2. | D2:4 r:2. | r:1 | r:1 | r:1 | v70 A1:16*4 v80 A1:16*4 v92 A1:16*4 v106 A1:16*4 |",
            "Drums": "start tense*6 fill",
        },
        "C": {
            "Oboe": "A4:1 | Bb4:1 | A4:1 | C#5:2 E5:2 |",
            "Strings": "@pad " + S3_CH_C,
            "Pizzicato": "@ostinato " + S3_CH_C,
            "Contrabass": "D2:4. D2:8 D2:2 | Eb2:4. Eb2:8 Eb2:2 | D2:4. D2:8 D2:2 | A1:4. A1:8 A1:2 |",
            "Timpani": "D2:4 r:2. | Eb2:4 r:2. | D2:4 r:2. | A1:4 r:4 A1:8*4 |",
            "Drums": "low*3 fill",
        },
        "A2": {
            "Oboe": S3_MEL_A + "D5:2 C#5:2 |",
            "Strings": "@pad " + S3_CH_A + " Dm:2 A7:2 |",
            "Pizzicato": "@ostinato " + S3_CH_A + " Dm:2 A7:2 |",
            "Contrabass": S3_BASS_A + "D2:4. D2:8 A1:4. A1:8 |",
            "Timpani": S3_TIMP_A + "D2:4 r:4 A1:8*4 |",
            "Drums": "start tense*6 fill",
        },
    },
    form=["A", "B", "C", "A2"],
)

# ====================================================================
# Song 4: jaunty march (B flat major)
# ====================================================================

S4_MEL_A = """
F4:8. G4:16 F4:8. D4:16 Bb4:4 D5:4 | C5:8. D5:16 C5:8. A4:16 F4:2 |
Eb5:8. D5:16 C5:8. Bb4:16 A4:4 C5:4 | Bb4:4 D5:4 Bb4:4 r:4 |
F4:8. G4:16 F4:8. D4:16 Bb4:4 D5:4 | Eb5:8. F5:16 G5:8. Eb5:16 C5:4 Eb5:4 |
D5:4 F5:4 C5:8. D5:16 Eb5:8. C5:16 |
"""
S4_CH_A = "Bb:1 | F7:1 | F7:1 | Bb:1 | Bb:1 | Eb:1 | Bb:2 F7:2 |"
S4_TUBA_A = """
Bb1:4 r:4 F2:4 r:4 | F1:4 r:4 C2:4 r:4 | F1:4 r:4 A1:4 r:4 | Bb1:4 r:4 F2:4 r:4 |
Bb1:4 r:4 D2:4 r:4 | Eb2:4 r:4 Bb1:4 r:4 | Bb1:4 r:4 F1:4 r:4 |
"""
S4_CH_B = "Eb:1 | Cm:1 | Bb:1 | Bb:1 | C7:1 | F:1 | F7:1 | F7:1 |"

SONG4 = Song(
    title="March of the Bombs", tempo=116, meter=(4, 4), key="Bb", seed=44,
    tracks=[
        Track("Clarinet", 71, 0, velocity=100, gate=0.8, volume=124, reverb=45),
        Track("Piccolo", 72, 1, velocity=84, gate=0.75, volume=100, pan=80, transpose=12),
        Track("Brass", 61, 2, kind="chords", velocity=84, gate=0.9, centre=60, volume=112, pan=44),
        Track("Tuba", 58, 3, velocity=102, gate=0.9, volume=124),
        Track("Drums", 0, 9, kind="drums", volume=100),
    ],
    patterns={"pah": "....x-......x-..", "hold": PAD},
    drum_patterns={
        "start": """
            crash:88  x...............
            kick:96   x.......x.......
            snare:84  ....X..o....X.oo
        """,
        "march": """
            kick:96   x.......x.......
            snare:84  ....X..o....X.oo
        """,
        "fill": """
            kick:96   x.......x.......
            snare:84  ....X...x.x.xxXX
        """,
    },
    sections={
        "A": {
            "Clarinet": S4_MEL_A + "Bb4:4 F4:4 Bb4:4 r:4 |",
            "Brass": "@pah " + S4_CH_A + " Bb:1 |",
            "Tuba": S4_TUBA_A + "Bb1:4 r:4 F2:4 r:4 |",
            "Drums": "start march*6 fill",
        },
        "Ap": {
            "Clarinet": S4_MEL_A + "Bb4:4 F4:4 Bb4:4 r:4 |",
            "Piccolo": S4_MEL_A + "Bb4:4 F4:4 Bb4:4 r:4 |",
            "Brass": "@pah " + S4_CH_A + " Bb:1 |",
            "Tuba": S4_TUBA_A + "Bb1:4 r:4 F2:4 r:4 |",
            "Drums": "start march*6 fill",
        },
        "B": {
            "Clarinet": """
                G4:4. Bb4:8 Eb5:2 | Eb5:8 D5:8 C5:8 D5:8 Eb5:2 | D5:4. C5:8 Bb4:2 | F4:4 Bb4:4 D5:4 F5:4 |
                E5:4. G5:8 Bb5:4 G5:4 | A5:4 F5:4 C5:2 | Eb5:8 F5:8 Eb5:8 D5:8 C5:4 A4:4 | C5:4 A4:4 F4:4 r:4 |
            """,
            "Brass": "@hold " + S4_CH_B,
            "Tuba": """
                Eb2:4 r:4 Bb1:4 r:4 | C2:4 r:4 G1:4 r:4 | Bb1:4 r:4 F1:4 r:4 | Bb1:4 r:4 D2:4 r:4 |
                C2:4 r:4 G1:4 r:4 | F1:4 r:4 C2:4 r:4 | F1:4 r:4 A1:4 r:4 | F1:4 r:4 C2:4 A1:4 |
            """,
            "Drums": "start march*6 fill",
        },
        "A2": {
            "Clarinet": S4_MEL_A + "Bb4:4 r:4 C5:8 Bb4:8 A4:8 G4:8 |",
            "Piccolo": S4_MEL_A + "Bb4:4 r:2. |",
            "Brass": "@pah " + S4_CH_A + " Bb:2 F7:2 |",
            "Tuba": S4_TUBA_A + "Bb1:4 r:4 F1:4 A1:4 |",
            "Drums": "start march*6 fill",
        },
    },
    form=["A", "Ap", "B", "A2"],
)

# ====================================================================
# tower1: calm floors (G major)
# ====================================================================

T1_MEL_A = """
B4:4 D5:8 F#5:8 E5:4 D5:4 | B4:2 G4:4 E4:4 | E5:4. D5:8 B4:4 G4:4 | A4:2. r:4 |
B4:4 D5:8 G5:8 F#5:4 D5:4 | E5:2 B4:4 G4:4 | C5:4 E5:4 D5:4 C5:4 |
"""
T1_CH_A = "Gmaj7:1 | Em7:1 | Cmaj7:1 | D:1 | Gmaj7:1 | Em7:1 | Am7:2 D7:2 |"
T1_BASS_A = """
G2:4. G2:8 D2:2 | E2:4. E2:8 B1:2 | C2:4. C2:8 G2:2 | D2:4. D2:8 A2:4 F#2:4 |
G2:4. G2:8 D2:2 | E2:4. E2:8 B1:2 | A1:2 D2:2 |
"""
T1_CH_B = "Cmaj7:1 | Bm7:1 | Am7:1 | D7:1 | Cmaj7:1 | Bm7:1 | Em7:2 A7:2 | Am7:2 D7:2 |"

TOWER1 = Song(
    title="Tower Floors", tempo=96, meter=(4, 4), key="G", seed=55,
    tracks=[
        Track("Vibraphone", 11, 0, velocity=96, gate=0.9, volume=124, reverb=60),
        Track("Electric Piano", 4, 1, kind="chords", velocity=74, gate=0.9, centre=57, volume=114, pan=80),
        Track("Pad", 89, 2, kind="chords", velocity=50, gate=0.98, centre=64, volume=92, pan=48),
        Track("Fretless Bass", 35, 3, velocity=98, gate=0.92, volume=124),
        Track("Drums", 0, 9, kind="drums", volume=100),
    ],
    patterns={"pad": PAD, "comp": "0-2-1-2-3-2-1-2-"},
    drum_patterns={
        "start": """
            splash:50 x...............
            kick:66   x.......x.......
            rim:56    ....x.......x...
            ride:52   ..x.x.x.x.x.x.x.
        """,
        "calm": """
            kick:66   x.......x.......
            rim:56    ....x.......x...
            ride:52   x.x.x.x.x.x.x.x.
        """,
        "fill": """
            kick:66   x.......x.......
            rim:56    ....x...........
            ride:52   x.x.x.x.x.......
            tommid:60 ..........x.x...
            tomlo:60  ..............x.
        """,
    },
    sections={
        "A": {
            "Vibraphone": T1_MEL_A + "B4:2. r:4 |",
            "Electric Piano": "@comp " + T1_CH_A + " G:1 |",
            "Pad": "@pad " + T1_CH_A + " G:1 |",
            "Fretless Bass": T1_BASS_A + "G2:2 D2:4 B1:4 |",
            "Drums": "start calm*6 fill",
        },
        "B": {
            "Vibraphone": """
                G5:4. E5:8 C5:2 | F#5:4. D5:8 B4:2 | E5:4 C5:4 A4:4 C5:4 | D5:2. r:4 |
                G5:4. E5:8 C5:4 E5:4 | F#5:4 D5:4 B4:4 A4:4 | G4:4 B4:4 A4:4 C#5:4 | C5:2 A4:4 F#4:4 |
            """,
            "Electric Piano": "@comp " + T1_CH_B,
            "Pad": "@pad " + T1_CH_B,
            "Fretless Bass": """
                C2:4. C2:8 G2:2 | B1:4. B1:8 F#2:2 | A1:4. A1:8 E2:2 | D2:4. D2:8 A2:4 F#2:4 |
                C2:4. C2:8 G2:2 | B1:4. B1:8 F#2:2 | E2:2 A1:2 | A1:2 D2:2 |
            """,
            "Drums": "start calm*6 fill",
        },
        "A2": {
            "Vibraphone": T1_MEL_A + "E5:4 C5:4 D5:4 A4:4 |",
            "Electric Piano": "@comp " + T1_CH_A + " Cmaj7:2 D7:2 |",
            "Pad": "@pad " + T1_CH_A + " Cmaj7:2 D7:2 |",
            "Fretless Bass": T1_BASS_A + "C2:2 D2:4 F#2:4 |",
            "Drums": "start calm*6 fill",
        },
    },
    form=["A", "B", "A2"],
)

# ====================================================================
# tower2: upper floors, a steady groove (E minor)
# ====================================================================

T2_MEL_A = """
E5:8 G5:8 B5:8 G5:8 A5:8 G5:8 F#5:8 E5:8 | E5:8 C5:8 E5:8 G5:8 F#5:4 E5:4 |
D5:8 B4:8 D5:8 G5:8 B5:4 A5:8 G5:8 | F#5:4. E5:8 D5:4 A4:4 |
E5:8 G5:8 B5:8 G5:8 A5:8 G5:8 F#5:8 E5:8 | G5:8 E5:8 C5:8 E5:8 G5:4 C6:4 |
B5:8 A5:8 G5:8 A5:8 F#5:4 D#5:4 |
"""
T2_CH_A = "Em:1 | C:1 | G:1 | D:1 | Em:1 | C:1 | Am:2 B7:2 |"
T2_BASS_A = """
E2:4 E2:8 B1:8 E2:8 E3:8 D3:8 B2:8 | C2:4 C2:8 G1:8 C2:8 C3:8 B2:8 G2:8 |
G1:4 G1:8 D2:8 G2:8 G2:8 F#2:8 D2:8 | D2:4 D2:8 A1:8 D2:8 D3:8 C3:8 A2:8 |
E2:4 E2:8 B1:8 E2:8 E3:8 D3:8 B2:8 | C2:4 C2:8 G1:8 C2:8 C3:8 B2:8 G2:8 |
A1:4 A1:8 E2:8 B1:4 B1:8 F#2:8 |
"""
T2_CH_B = "C:1 | D:1 | Bm:1 | Em:1 | C:1 | D:1 | B7:1 | B7:1 |"

TOWER2 = Song(
    title="Upper Floors", tempo=112, meter=(4, 4), key="Em", seed=66,
    tracks=[
        Track("Marimba", 12, 0, velocity=98, gate=0.85, volume=116, reverb=45),
        Track("Strings", 48, 1, kind="chords", velocity=56, gate=0.98, centre=62, volume=90, pan=44),
        Track("Guitar", 27, 2, kind="chords", velocity=64, gate=0.6, centre=60, volume=88, pan=84),
        Track("Bass", 34, 3, velocity=96, gate=0.85, volume=112),
        Track("Drums", 0, 9, kind="drums", volume=96),
    ],
    patterns={"pad": PAD, "skank": "..x...x...x...x."},
    drum_patterns={
        "start": """
            crash:84  x...............
            kick:94   x.....x...x.....
            snare:84  ....x.......x...
            hat:62    ..x.x.x.x.x.x.x.
            shaker:52 .x.x.x.x.x.x.x.x
        """,
        "groove": """
            kick:94   x.....x...x.....
            snare:84  ....x.......x...
            hat:62    x.x.x.x.x.x.x.x.
            shaker:52 .x.x.x.x.x.x.x.x
        """,
        "fill": """
            kick:94   x.....x.........
            snare:84  ....x.....o.xoxX
            hat:62    x.x.x.x.x.......
            shaker:52 .x.x.x.x........
        """,
    },
    sections={
        "A": {
            "Marimba": T2_MEL_A + "E5:2. r:4 |",
            "Strings": "@pad " + T2_CH_A + " Em:1 |",
            "Guitar": "@skank " + T2_CH_A + " Em:1 |",
            "Bass": T2_BASS_A + "E2:4 E2:8 B1:8 E2:2 |",
            "Drums": "start groove*6 fill",
        },
        "B": {
            "Marimba": """
                G5:4. E5:8 C5:4 E5:4 | F#5:4. D5:8 A4:4 D5:4 | B4:4 D5:4 F#5:4 B5:4 | G5:2 E5:4 B4:4 |
                C5:4 E5:4 G5:4 C6:4 | A5:4. F#5:8 D5:4 F#5:4 | B5:4 A5:4 F#5:4 D#5:4 | B4:4 C5:4 D#5:4 F#5:4 |
            """,
            "Strings": "@pad " + T2_CH_B,
            "Guitar": "@skank " + T2_CH_B,
            "Bass": """
                C2:4 C2:8 G1:8 C2:8 C3:8 B2:8 G2:8 | D2:4 D2:8 A1:8 D2:8 D3:8 C3:8 A2:8 |
                B1:4 B1:8 F#2:8 B2:8 B2:8 A2:8 F#2:8 | E2:4 E2:8 B1:8 E2:8 E3:8 D3:8 B2:8 |
                C2:4 C2:8 G1:8 C2:8 C3:8 B2:8 G2:8 | D2:4 D2:8 A1:8 D2:8 D3:8 C3:8 A2:8 |
                B1:4 B1:8 F#2:8 B2:8 A2:8 F#2:8 D#2:8 | B1:4 B1:8 F#2:8 B1:8 C#2:8 D#2:8 F#2:8 |
            """,
            "Drums": "start groove*6 fill",
        },
        "A2": {
            "Marimba": T2_MEL_A + "E5:4 r:8 B4:8 D#5:8 F#5:8 A5:8 F#5:8 |",
            "Strings": "@pad " + T2_CH_A + " Em:2 B7:2 |",
            "Guitar": "@skank " + T2_CH_A + " Em:2 B7:2 |",
            "Bass": T2_BASS_A + "E2:4 E2:8 B1:8 B1:8 C#2:8 D#2:8 F#2:8 |",
            "Drums": "start groove*6 fill",
        },
    },
    form=["A", "B", "A2"],
)

# ====================================================================
# cave: dark rooms (C minor)
# ====================================================================

CAVE = Song(
    title="Dark Rooms", tempo=72, meter=(4, 4), key="Cm", seed=77,
    tracks=[
        Track("Pan Flute", 75, 0, velocity=92, gate=0.95, volume=124, reverb=80),
        Track("Pad", 89, 1, kind="chords", velocity=64, gate=0.99, centre=55, volume=116, pan=50, reverb=70),
        Track("Celesta", 8, 2, kind="chords", velocity=68, gate=0.9, centre=72, volume=110, pan=90, reverb=90),
        Track("Contrabass", 43, 3, velocity=90, gate=0.97, volume=124),
        Track("Drums", 0, 9, kind="drums", volume=96),
    ],
    patterns={"pad": PAD, "drip": "....4.......2.6.", "drip2": "..5.....3.....1."},
    drum_patterns={
        "cave1": """
            kick:70     x...............
            tomlo:54    ..........x.....
            triangle:34 ........x.......
        """,
        "cave2": """
            kick:70     x.......o.......
            rim:40      ......x.......x.
        """,
        "fill": """
            kick:70     x...............
            tomlo:56    ........x...x...
            tomlo2:56   ..........x...x.
        """,
    },
    sections={
        "A": {
            "Pan Flute": """
                G4:2. Ab4:8 G4:8 | Eb4:1 | C5:2. Bb4:8 Ab4:8 | Eb4:1 |
                F4:2 Ab4:4 C5:4 | Db5:2 C5:2 | B4:2. D5:4 | F5:2 D5:4 B4:4 |
            """,
            "Pad": "@pad Cm:1 | Cm:1 | Ab:1 | Ab:1 | Fm:1 | Fm:1 | G:1 | G7:1 |",
            "Celesta": "@drip Cm:1 | Cm:1 | Ab:1 | Ab:1 | @drip2 Fm:1 | Fm:1 | G:1 | G7:1 |",
            "Contrabass": "C2:1 | C2:1 | Ab1:1 | Ab1:1 | F1:1 | F1:1 | G1:1 | G1:1 |",
            "Drums": "cave1 cave2 cave1 cave2 cave1 cave2 cave1 fill",
        },
        "B": {
            "Pan Flute": """
                C5:4 Eb5:4 G5:2 | F5:2. Ab4:4 | Db5:2 Bb4:2 | G4:2. r:4 |
                Ab4:4 C5:4 Eb5:2 | F5:2 Ab5:4 G5:4 | F5:2 Db5:2 | D5:2 B4:2 |
            """,
            "Pad": "@pad Cm:1 | Db:1 | Bbm:1 | Cm:1 | Ab:1 | Fm:1 | Db:1 | G:1 |",
            "Celesta": "@drip2 Cm:1 | Db:1 | Bbm:1 | Cm:1 | @drip Ab:1 | Fm:1 | Db:1 | G:1 |",
            "Contrabass": "C2:1 | Db2:1 | Bb1:1 | C2:1 | Ab1:1 | F1:1 | Db2:1 | G1:1 |",
            "Drums": "cave1 cave2 cave1 cave2 cave1 cave2 cave1 fill",
        },
    },
    form=["A", "B"],
)

# ====================================================================
# boss: the fight with the Mecha (E minor, phrygian colour)
# ====================================================================

BOSS_MEL_A = """
E5:8 E5:8 G5:8 E5:8 F5:4 E5:4 | B4:4. D5:8 C5:4 B4:4 | A5:8 A5:8 G5:8 F5:8 G5:4 F5:4 | E5:2. r:4 |
E5:8 E5:8 G5:8 E5:8 B5:4 A5:4 | G5:4. A5:8 G5:4 F5:4 | E5:4 G5:4 F#5:4 A5:4 |
"""
BOSS_CH_A = "E5:1 | E5:1 | F5:1 | E5:1 | E5:1 | G5:1 | C5:2 D5:2 | B5:1 |"
BOSS_BASS_A = """
[E2:8 E2:8 E3:8 E2:8]2 | [E2:8 E2:8 E3:8 E2:8]2 | [F2:8 F2:8 F3:8 F2:8]2 | [E2:8 E2:8 E3:8 E2:8]2 |
[E2:8 E2:8 E3:8 E2:8]2 | [G2:8 G2:8 G3:8 G2:8]2 | C2:8 C2:8 C3:8 C2:8 D2:8 D2:8 D3:8 D2:8 |
"""

BOSS = Song(
    title="Mecha Nibbet", tempo=152, meter=(4, 4), key="Em", seed=88,
    tracks=[
        Track("Lead", 81, 0, velocity=100, gate=0.85, volume=104, reverb=40),
        Track("Guitar", 30, 1, kind="chords", velocity=92, gate=0.7, centre=45, volume=100, pan=44),
        Track("Strings", 48, 2, kind="chords", velocity=60, gate=0.98, centre=64, volume=84, pan=84),
        Track("Bass", 38, 3, velocity=100, gate=0.75, volume=110),
        Track("Drums", 0, 9, kind="drums", volume=110),
    ],
    patterns={"chug": "X.x.x.xxX.x.x.xx", "ring": "X-------X-------", "pad": PAD},
    drum_patterns={
        "start": """
            crash:100 x...............
            kick:104  x.x...x.x.x...x.
            snare:100 ....x.......x...
            hat:78    ..x.x.x.x.x.x.x.
        """,
        "drive": """
            kick:104  x.x...x.x.x...x.
            snare:100 ....x.......x...
            hat:78    x.x.x.x.x.x.x.x.
        """,
        "fill": """
            kick:104  x.x...x.........
            snare:100 ....x...xxxxXXXX
            tomhi:92  ........x.......
            tomlo:92  ............x...
        """,
        "half": """
            crash:90  x...............
            kick:104  x.........x.....
            snare:100 ........x.......
            ride:80   ....x...x...x...
        """,
        "halfmid": """
            kick:104  x.........x.....
            snare:100 ........x.......
            ride:80   x...x...x...x...
        """,
    },
    sections={
        "A": {
            "Lead": BOSS_MEL_A + "B5:2. r:4 |",
            "Guitar": "@chug " + BOSS_CH_A,
            "Strings": "@pad " + BOSS_CH_A,
            "Bass": BOSS_BASS_A + "[B1:8 B1:8 B2:8 B1:8]2 |",
            "Drums": "start drive*6 fill",
        },
        "B": {
            "Lead": """
                G5:2 E5:4 C5:4 | A5:2 F#5:4 D5:4 | B5:2. G5:4 | E5:1 |
                G5:2 E5:4 C5:4 | A5:2 B5:4 C6:4 | B5:2 F#5:4 D#5:4 | B4:4 D#5:4 F#5:4 A5:4 |
            """,
            "Guitar": "@ring C5:1 | D5:1 | E5:1 | E5:1 | C5:1 | D5:1 | B5:1 | @chug B5:1 |",
            "Strings": "@pad C:1 | D:1 | Em:1 | Em:1 | C:1 | D:1 | B7:1 | B7:1 |",
            "Bass": """
                C2:4. C2:8 C2:2 | D2:4. D2:8 D2:2 | E2:4. E2:8 E2:2 | E2:4. E2:8 E2:4 E3:4 |
                C2:4. C2:8 C2:2 | D2:4. D2:8 D2:2 | B1:4. B1:8 B1:2 | [B1:8 B1:8 B2:8 B1:8]2 |
            """,
            "Drums": "half halfmid*5 halfmid fill",
        },
        "A2": {
            "Lead": BOSS_MEL_A + "B5:4 A5:8 G5:8 F#5:8 G5:8 A5:8 B5:8 |",
            "Guitar": "@chug " + BOSS_CH_A,
            "Strings": "@pad " + BOSS_CH_A,
            "Bass": BOSS_BASS_A + "[B1:8 B1:8 B2:8 B1:8]2 |",
            "Drums": "start drive*6 fill",
        },
    },
    form=["A", "A", "B", "A2"],
)

# ====================================================================
# puzzle: thoughtful (D dorian, waltz time)
# ====================================================================

PZ_CH_A = "Dm7:2. | G:2. | Dm7:2. | Am7:2. | Fmaj7:2. | G:2. | Em7:2. | A7:2. |"
PZ_BASS_A = """
D2:4 r:4 A2:4 | G2:4 r:4 D2:4 | D2:4 r:4 A2:4 | A2:4 r:4 E2:4 |
F2:4 r:4 C3:4 | G2:4 r:4 D2:4 | E2:4 r:4 B2:4 | A2:4 r:4 C#2:4 |
"""
PZ_MEL_A1 = """
A4:4 D5:4 E5:4 | B4:4. C5:8 D5:4 | C5:4 A4:4 F4:4 | E4:2 G4:4 |
A4:4 C5:4 E5:4 | D5:4. C5:8 B4:4 | G4:4 B4:4 E5:4 | C#5:2 A4:4 |
"""
PZ_MEL_A2 = """
F5:4 E5:8 D5:8 A4:4 | B4:4 D5:8 G5:8 F5:4 | E5:4. D5:8 C5:4 | A4:2. |
C5:4 F5:4 A5:4 | G5:4. F5:8 D5:4 | E5:4 D5:4 B4:4 | C#5:2. |
"""

PUZZLE = Song(
    title="Thinking Room", tempo=100, meter=(3, 4), key="Dm", seed=99,
    tracks=[
        Track("Piano", 0, 0, velocity=104, gate=0.9, volume=127, reverb=55),
        Track("Piano Left", 0, 1, kind="chords", velocity=80, gate=0.95, centre=52, volume=120, pan=54),
        Track("Clarinet", 71, 2, velocity=96, gate=0.92, volume=120, pan=80, reverb=55),
        Track("Bass", 32, 3, velocity=100, gate=0.85, volume=124),
        Track("Drums", 0, 9, kind="drums", volume=100),
    ],
    patterns={"waltz": "0-1-2-3-2-1-"},
    drum_patterns={
        "start": """
            splash:46 x...........
            kick:62   x...........
            rim:50    ........x...
            ride:48   ....x...x...
        """,
        "tick": """
            kick:62   x...........
            rim:50    ........x...
            ride:48   x...x...x...
        """,
        "turn": """
            kick:62   x...........
            ride:48   x...x.......
            tommid:56 ........x.x.
        """,
    },
    sections={
        "A": {
            "Piano": PZ_MEL_A1,
            "Piano Left": "@waltz " + PZ_CH_A,
            "Bass": PZ_BASS_A,
            "Drums": "start tick*6 turn",
        },
        "A2": {
            "Piano": PZ_MEL_A2,
            "Piano Left": "@waltz " + PZ_CH_A,
            "Bass": PZ_BASS_A,
            "Drums": "start tick*6 turn",
        },
        "B": {
            "Clarinet": """
                D5:2 F5:4 | E5:2 G5:4 | E5:4 C5:4 A4:4 | D5:2. |
                Bb4:4 D5:4 F5:4 | E5:4. D5:8 C5:4 | A4:4 C5:4 E5:4 | C#5:2 E5:4 |
            """,
            "Piano Left": "@waltz Bbmaj7:2. | C:2. | Am7:2. | Dm:2. | Gm7:2. | C:2. | Fmaj7:2. | A7:2. |",
            "Bass": """
                Bb1:4 r:4 F2:4 | C2:4 r:4 G2:4 | A1:4 r:4 E2:4 | D2:4 r:4 A2:4 |
                G1:4 r:4 D2:4 | C2:4 r:4 G2:4 | F2:4 r:4 C2:4 | A1:4 r:4 C#2:4 |
            """,
            "Drums": "start tick*6 turn",
        },
    },
    form=["A", "A2", "B", "A2"],
)

# ====================================================================
# finale: triumphant (C major)
# ====================================================================

FIN_MEL_A = """
G4:8. G4:16 C5:4 E5:4. D5:8 | D5:2 B4:4 G4:4 | A4:8. A4:16 C5:4 E5:4. A5:8 | A5:2 F5:4 C5:4 |
E5:8. E5:16 G5:4 C6:4. B5:8 | A5:4 F5:4 G5:4 D5:4 | E5:2. C5:4 | D5:2 G4:2 |
"""
FIN_CH_A = "C:1 | G:1 | Am:1 | F:1 | C:1 | F:2 G:2 | C:1 | G7:1 |"
FIN_CH_B = "F:1 | G:1 | Em:1 | Am:1 | Dm:1 | G:1 | Ab:2 Bb:2 | C:2 G7:2 |"

FINALE = Song(
    title="Victory", tempo=120, meter=(4, 4), key="C", seed=111,
    tracks=[
        Track("Trumpet", 56, 0, velocity=104, gate=0.88, volume=116, reverb=55),
        Track("Brass", 61, 1, kind="chords", velocity=80, gate=0.85, centre=60, volume=100, pan=44),
        Track("Strings", 48, 2, kind="chords", velocity=66, gate=0.9, centre=67, volume=92, pan=84),
        Track("Tuba", 58, 3, velocity=96, gate=0.92, volume=112),
        Track("Timpani", 47, 4, velocity=96, gate=0.9, volume=104, pan=60),
        Track("Drums", 0, 9, kind="drums", volume=100),
    ],
    patterns={"fanfare": "x---x-x-x---x-x-", "run": "0123432101234321"},
    drum_patterns={
        "start": """
            crash:100 x...............
            kick:96   x.......x.......
            snare:86  ....x.......x.x.
            ride:70   ..x.x.x.x.x.x.x.
        """,
        "fan": """
            kick:96   x.......x.......
            snare:86  ....x.......x.x.
            ride:70   x.x.x.x.x.x.x.x.
        """,
        "roll": """
            kick:96   x.......x.......
            snare:86  ooooooooxxxxxxXX
            ride:70   x.x.x.x.........
        """,
    },
    sections={
        "A": {
            "Trumpet": FIN_MEL_A,
            "Brass": "@fanfare " + FIN_CH_A,
            "Strings": "@run " + FIN_CH_A,
            "Tuba": "C2:2 G1:2 | G1:2 D2:2 | A1:2 E2:2 | F1:2 C2:2 | C2:2 G1:2 | F1:2 G1:2 | C2:2 E2:2 | G1:2 B1:2 |",
            "Timpani": "C2:4 r:2. | G1:4 r:2. | r:1 | r:1 | C2:4 r:2. | r:2 G1:4 G1:4 | C2:4 r:2. | v70 G1:16*8 v96 G1:16*8 |",
            "Drums": "start fan*6 roll",
        },
        "B": {
            "Trumpet": """
                A5:4. G5:8 F5:4 C5:4 | B4:4 D5:4 G5:2 | G5:4. F5:8 E5:4 B4:4 | C5:4 E5:4 A5:2 |
                F5:4. E5:8 D5:4 A4:4 | B4:4 D5:4 G5:4 F5:4 | Eb5:4 C5:4 F5:4 D5:4 | E5:2 D5:4 B4:4 |
            """,
            "Brass": "@fanfare " + FIN_CH_B,
            "Strings": "@run " + FIN_CH_B,
            "Tuba": "F1:2 C2:2 | G1:2 D2:2 | E2:2 B1:2 | A1:2 E2:2 | D2:2 A1:2 | G1:2 D2:2 | Ab1:2 Bb1:2 | C2:2 G1:2 |",
            "Timpani": "r:1 | r:1 | r:1 | r:1 | r:1 | G1:4 r:2. | r:1 | C2:4 r:4 v70 G1:16*4 v90 G1:16*4 |",
            "Drums": "start fan*6 roll",
        },
    },
    form=["A", "B", "A"],
)


# Each song with its level in decibels: rendered by the game (SDL_mixer and
# FluidSynth with the TimGM6mb font, music at full volume) every song then
# peaks below -2 dBFS, so nothing clips, and plays at about -17 to -19 dBFS
# RMS, so one is not much louder than the next.
SONGS = [
    ("Song1.mid", SONG1, -5.6),
    ("Song2.mid", SONG2, -3.6),
    ("Song3.mid", SONG3, -6.9),
    ("Song4.mid", SONG4, -2.1),
    ("midi/tower1.mid", TOWER1, -3.2),
    ("midi/tower2.mid", TOWER2, -3.6),
    ("midi/cave.mid", CAVE, -4.5),
    ("midi/boss.mid", BOSS, -7.1),
    ("midi/puzzle.mid", PUZZLE, -2.4),
    ("midi/finale.mid", FINALE, -3.5),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    times = 1
    out_dir = None
    if len(sys.argv) == 3 and sys.argv[1] == "--twice":
        times, out_dir = 2, sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit(__doc__)
    for rel, song, level in SONGS:
        data, end = midi_bytes(song, times, level)
        path = os.path.join(out_dir, os.path.basename(rel)) if out_dir else os.path.join(root, "data", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        bars = end // song.bar_len
        print("%-18s %-24s %3d bars  %5.1f s" % (rel, song.title, bars, song.seconds(end)))


if __name__ == "__main__":
    main()
