#!/usr/bin/env python3
"""Writes the input of the scripted windowed session (bench/windowed_session.sh) as a recording:
Level0's winning run, the win screen, the next level through its load screen (N), a fall into
that level's kill volume and the return to the start, and further levels, each load starting a
new music piece. Every frame is 1/60 s.
usage: session.py ASSETS_DIR OUT.jsonl [--until-frame N]"""
import json, sys

DT = 0.016666699200868607
AXES = {"W": ("Vertical", 1), "S": ("Vertical", -1), "A": ("Horizontal", -1), "D": ("Horizontal", 1)}


class Session:
    def __init__(self):
        self.frames = []
        self.held = []
        self.marks = []  # (frame, what)

    def mark(self, what):
        self.marks.append((len(self.frames) + 1, what))

    def frame(self, keys):
        line = {"dt": DT}
        if keys:
            line["keys"] = list(keys)
        down = [k for k in keys if k not in self.held]
        up = [k for k in self.held if k not in keys]
        if down:
            line["down"] = down
        if up:
            line["up"] = up
        axes = {}
        for k in keys:
            if k in AXES:
                name, value = AXES[k]
                axes[name] = axes.get(name, 0) + value
        if axes:
            line["axes"] = axes
        self.held = list(keys)
        self.frames.append(line)

    def hold(self, keys, count):
        for _ in range(count):
            self.frame(keys)

    def idle(self, count):
        self.hold([], count)

    def press(self, key):
        self.hold([key], 2)

    def replay(self, path, last=None):
        with open(path) as f:
            lines = [json.loads(l) for l in f if l.strip()][1:]
        for line in lines[:last]:
            self.frames.append(line)
            self.held = list(line.get("keys", []))


def build(assets):
    s = Session()
    s.mark("Level0: its winning run")
    s.replay(f"{assets}/recordings/Level0.jsonl")
    s.mark("Level0: won, the win screen")
    s.idle(240)
    for level, frames in (("Level1", 600), ("Level2", 400)):
        s.mark(f"N: {level} through the load screen")
        s.press("N")
        s.idle(300)
        s.mark(f"{level}: its recorded run")
        s.replay(f"{assets}/recordings/{level}.jsonl", frames)
    s.mark("Level2: off the edge, into the kill volume and back to the start")
    s.hold(["D"], 150)
    s.idle(250)
    s.mark("R: Level2 reloaded at once")
    s.press("R")
    s.idle(200)
    for level in ("Level3", "Level4", "Level5"):
        s.mark(f"N: {level} through the load screen")
        s.press("N")
        s.idle(300)
        s.mark(f"{level}: its recorded run")
        s.replay(f"{assets}/recordings/{level}.jsonl", 600)
    s.mark("Level5: idle to the end")
    s.idle(7200 - len(s.frames))
    return s


def main():
    assets, out = sys.argv[1], sys.argv[2]
    s = build(assets)
    if "--until-frame" in sys.argv:
        s.frames = s.frames[: int(sys.argv[sys.argv.index("--until-frame") + 1])]
    with open(out, "w") as f:
        f.write(json.dumps({"format": "rollkey-recording", "version": 1}) + "\n")
        for line in s.frames:
            f.write(json.dumps(line, separators=(",", ":")) + "\n")
    for frame, what in s.marks:
        print(f"{frame} {what}")


if __name__ == "__main__":
    main()
