#!/usr/bin/env python3
"""Turns a route (a short list of moves through a tower) into a headless
runner script, and traces a route against the game while a tower is drawn.

  route.py compile ROUTE [SCRIPT]       writes the runner script (stdout)
  route.py trace [-v] ROUTE TOWER [GAME]   plays it, one line per move (-v: the
                                        enemies, bombs, boss and texts too)

A route has one move per line; '#' starts a comment, which is copied.

  R n / L n / U n / D n   walk n cells (Shift held: two 16-pixel steps a cell)
  r n / l n / u n / d n   n plain steps of 10 pixels
  step R|L|U|D            one 16-pixel step (half a cell: after a fall the hero
                          stands half a cell off, where he fell in)
  out R|L|U|D [ack] [MS]  walk over the room edge and wait for the slide; ack
                          ends the room's exit text first
  use [ack] [MS]          Space: switch, elevator, bomb; ack ends the exit text
  fire | bomb | esp | freeze | light      keypad 1 / keypad 0 / Enter / Caps Lock / Insert
  ack                     a key that ends a text pause (an exit text)
  press CODE [MS]         a key by its code (Windows virtual-key code)
  wait MS                 let time pass
Every move ends with "sync" (the game finishes what the move started before
the next one). Any other line (key, ms, tick, seed, dump, answer ...) is a
runner command and is copied as it stands.
"""
import json
import os
import subprocess
import sys
import tempfile

KEYS = {"R": 39, "L": 37, "U": 38, "D": 40}
ABILITY = {"fire": 97, "bomb": 96, "esp": 13, "freeze": 20, "light": 45, "ack": 16}
# A key that ends a text pause (Shift does nothing else).
ACK = ["ms 300", "key 16 down", "ms 20", "key 16 up"]
# Runner commands are copied as they stand, without a sync after them.
RUNNER = ("seed", "answer", "dump", "key", "ms", "tick", "menu", "click", "screenshot", "sync")


def tap(code, shift=False):
    return [f"key {code} down" + (" shift" if shift else ""), "ms 20", f"key {code} up"]


def number(args, default=0):
    """The first number among a move's words: how long to let the game run on, in ms."""
    return [f"ms {n}" for n in [next((int(a) for a in args if a.isdigit()), default)] if n]


def expand(line):
    """The runner commands of one route line."""
    verb, args = line.split()[0], line.split()[1:]
    if verb in KEYS and len(args) == 1:
        return [f"key {KEYS[verb]} down shift", f"tick {2 * int(args[0]) - 1}", f"key {KEYS[verb]} up"]
    if verb.upper() in KEYS and verb.islower() and len(args) == 1:
        n, code = int(args[0]), KEYS[verb.upper()]
        return [f"key {code} down", f"tick {n - 1}" if n > 1 else "ms 20", f"key {code} up"]
    if verb == "step":
        return tap(KEYS[args[0]], shift=True)
    if verb == "out":
        step = tap(KEYS[args[0]], shift=True)
        # Upwards the first step keeps the hero's foot in the top row (his
        # picture stands higher than his cell); the second crosses. An exit
        # text holds the game until a key: "out L ack" gives it one.
        return step + (["ms 60"] + step if args[0] == "U" else []) + (ACK if "ack" in args else []) + number(args)
    if verb == "use":
        return tap(32) + (ACK if "ack" in args else []) + number(args)
    if verb in ABILITY:
        return tap(ABILITY[verb]) + number(args)
    if verb == "press":
        return tap(int(args[0])) + number(args[1:], 100)
    if verb == "wait":
        return [f"ms {int(args[0])}"]
    return [line]


def read_route(path):
    with open(path, encoding="utf-8") as f:
        return [raw.rstrip("\n") for raw in f]


def compile_route(lines, name, trace=False):
    out = [f"# Made from {name} by tools/towers/route.py; edit the route, not this file."]
    for raw in lines:
        # answer takes the rest of its line, '#' included
        line, _, comment = (raw, "", "") if raw.lstrip().startswith("answer") else raw.partition("#")
        line = line.strip()
        if comment.strip():
            out.append("#" + comment.rstrip())
        if not line:
            continue
        out.extend(expand(line))
        if line.split()[0] not in RUNNER:
            out.append("sync")
            # A dump on every arrival in a room lets a test see the way taken.
            if trace or line.split()[0] in ("out", "use"):
                out.append("dump")
    return out


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "compile":
        lines = compile_route(read_route(sys.argv[2]), os.path.basename(sys.argv[2]))
        text = "\n".join(lines) + "\n"
        if len(sys.argv) > 3:
            with open(sys.argv[3], "w", encoding="utf-8") as f:
                f.write(text)
        else:
            sys.stdout.write(text)
        return 0
    verbose = "-v" in sys.argv
    if verbose:
        sys.argv.remove("-v")
    if len(sys.argv) >= 4 and sys.argv[1] == "trace":
        game = sys.argv[4] if len(sys.argv) > 4 else os.path.join(os.path.dirname(__file__), "../../build/game")
        route = read_route(sys.argv[2])
        moves = [r for r in route if r.split("#", 1)[0].strip() and
                 (r.split()[0] not in RUNNER or r.split()[0] == "dump")]
        with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
            f.write("\n".join(compile_route(route, "trace", trace=True)) + "\n")
        out = subprocess.run([os.path.join(game, "nibbet3"), "--headless", "--script", f.name, sys.argv[3]],
                             capture_output=True, text=True)
        os.unlink(f.name)
        dumps = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
        i = 0
        for move in moves:
            if i >= len(dumps):
                break
            d = dumps[i]
            i += 1
            cx, cy = (d["HeroX"] + 16) // 32 + 1, (d["HeroY"] + 33) // 32 + 1
            msg = d["message"].replace("\r", " | ")
            if verbose:
                here = [(a["index"], (a["X"] + 16) // 32 + 1, (a["Y"] + 25) // 32 + 1) for a in d["actors"]
                        if a["Room"] == d["CurRoom"] and a["Alive"]]
                print("    actors", here, "steps", d["Steps"], "killed", d["EnemiesKilled"], "mecha", d["mecha"],
                      "bombs", [(b["X"], b["Y"], b["Fuse"]) for b in d["bombs"]], "texts", d["textsShown"], "end", d["endScreens"])
            print(f"{move.split('#')[0].strip():<14} room {d['CurRoom']:>3} cell ({cx:>2},{cy:>2}) "
                  f"life {d['Life']:>2} pow {d['Power']:>2} keys {d['Keys']} bombs {d['Bombs']} sw {d['SwitchState']} "
                  f"{os.path.basename(d['TowerFile'])} {msg[:60]}")
        if out.stderr:
            print(out.stderr, file=sys.stderr)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
