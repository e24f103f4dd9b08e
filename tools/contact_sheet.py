#!/usr/bin/env python3
"""contact_sheet.py BUILD OUT.png [KEEP_DIR]: every screen of the game on one sheet, to be
looked at; with KEEP_DIR each picture is kept there too.

The pictures come from the headless runner on the generated data: the splash and the
intro with no key; the menu, the quit question, help and options by their keys; play
from a game the soak's seeded player plays (the start banner, super mode, a death on a
vent grate, game over, the pause and level-won screens). The flood's five levels and the
pool are the generated art laid together as the play frame draws it, since that player
rarely refills often. Needs ImageMagick's montage.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

START_TICK = 1000


def run(args, **kw):
    return subprocess.run(args, check=False, capture_output=True, text=True, **kw)


def headless(build, work, name, script, shot_ms=(), shot_at=(), max_ms=200000, start_tick=START_TICK):
    """Runs the game; returns {shot name: path} and the trace lines."""
    shots = os.path.join(work, name)
    os.makedirs(shots, exist_ok=True)
    script_path = os.path.join(work, name + ".keys")
    with open(script_path, "w") as f:
        f.write(script)
    trace = os.path.join(work, name + ".jsonl")
    args = [os.path.join(build, "zonkar-headless"), "--data", os.path.join(build, "data"),
            "--script", script_path, "--trace", trace, "--shots", shots, "--max-ms", str(max_ms)]
    if start_tick is not None:
        args += ["--start-tick", str(start_tick)]
    if shot_ms:
        args += ["--shot-ms", ",".join(str(t) for t in shot_ms)]
    if shot_at:
        args += ["--shot-at", ",".join(str(p) for p in shot_at)]
    run(args)
    lines = [json.loads(l) for l in open(trace)] if os.path.exists(trace) else []
    return {n: os.path.join(shots, n) for n in os.listdir(shots)}, lines


def by_key(build, work, key):
    """Escape past the intro to the menu, then a key; the picture half a second later."""
    script = "t0 +ESCAPE\np1 -ESCAPE\nt1500 +%s\n" % key if key else "t0 +ESCAPE\np1 -ESCAPE\n"
    shots, _ = headless(build, work, "key-" + (key or "menu"), script, shot_ms=[2000], max_ms=2001)
    return shots.get("ms-0002000.png")


# ---- the generated art laid together, as the play frame draws the flood ----------

def read_bmp(path):
    d = open(path, "rb").read()
    off = struct.unpack_from("<I", d, 10)[0]
    w, h = struct.unpack_from("<ii", d, 18)
    pal = [(d[54 + 4 * i + 2], d[54 + 4 * i + 1], d[54 + 4 * i]) for i in range(256)]
    stride = (w + 3) // 4 * 4
    rows = [list(d[off + y * stride: off + y * stride + w]) for y in range(abs(h))]
    if h > 0:
        rows.reverse()
    return rows, pal


def flooded(build, work, level):
    art = os.path.join(build, "data", "ZKART")
    world, pal = read_bmp(os.path.join(art, "zkWorld.BMP"))
    sheet, _ = read_bmp(os.path.join(art, "zkMisc.BMP"))

    def lay(sx, sy, w, h, dx, dy):
        for j in range(h):
            for i in range(w):
                v = sheet[sy + j][sx + i]
                if v:
                    world[dy + j][dx + i] = v

    for layer in range(level):
        row = 235 + 49 * (4 - layer)
        lay(298, row, 189, 48, 0, 192 - 38 * layer)
        lay(488, row, 151, 48, 289, 192 - 38 * layer)
    lay(510, 1, 126, 204, 176, 237)
    ppm = os.path.join(work, "flood-%d.ppm" % level)
    with open(ppm, "wb") as f:
        f.write(b"P6 640 480 255\n")
        f.write(bytes(c for row in world for v in row for c in pal[v]))
    return ppm


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    build, out = sys.argv[1], sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) == 4 else None
    tiles = []
    with tempfile.TemporaryDirectory() as work:
        intro, _ = headless(build, work, "intro", "", shot_ms=[2000, 5200, 6400, 7600, 8800], max_ms=8801)
        tiles.append((intro.get("ms-0002000.png"), "splash"))
        for t in (5200, 6400, 7600, 8800):
            tiles.append((intro.get("ms-%07d.png" % t), "intro at %d ms" % t))
        tiles.append((by_key(build, work, None), "menu"))
        tiles.append((by_key(build, work, "X"), "quit question"))
        tiles.append((by_key(build, work, "H"), "help"))
        tiles.append((by_key(build, work, "O"), "options"))

        # A game played by the soak's player, then the presents worth a look.
        script = os.path.join(work, "soak.keys")
        run([os.path.join(build, "tests", "soak_bot"), os.path.join(build, "data"), "1", "6000", script,
             os.path.join(work, "soak.record")])
        # The player's script holds for the runner's own start tick.
        _, trace = headless(build, work, "soak-trace", open(script).read(), max_ms=10 ** 8, start_tick=None)

        def first(test, after=0):
            for line in trace:
                if test(line):
                    return line["present"] + after
            return None

        def in_vent(l):
            return l["player_y"] > 244 and 183 < l["player_x"] + 16 < 295

        wanted = [
            (first(lambda l: l["flow"] == 5 and l["banner_shown"] == 0, 20), "play: start banner"),
            (first(lambda l: l["flow"] == 5 and l["super_timer"] > 0 and l["phase"] == 3), "super mode"),
            (first(lambda l: l["phase"] == 1 and in_vent(l), 10), "dying on a vent grate"),
            (first(lambda l: l["phase"] == 1 and not in_vent(l), 10), "dying"),
            (first(lambda l: l["phase"] == 0 and l["flow"] == 5, 5), "game over"),
            (first(lambda l: l["flow"] == 10), "pause"),
            (first(lambda l: l["flow"] == 14), "level won"),
        ]
        presents = [p for p, _ in wanted if p]
        shots, _ = headless(build, work, "soak", open(script).read(), shot_at=presents, max_ms=10 ** 8,
                            start_tick=None)
        for p, what in wanted:
            tiles.append((shots.get("present-%05d.png" % p) if p else None, what))

        run([os.path.join(build, "tests", "readme_pictures"), work])
        tiles.append((os.path.join(work, "play.png"), "play, flood 3 (README)"))
        for level in range(0, 6):
            tiles.append((flooded(build, work, level), "art laid: flood %d" % level))

        # Labels need a font file; without one the sheet goes unlabelled, in the same order.
        label_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
        labelled = os.path.exists(label_font)
        args = ["montage"] + (["-font", label_font] if labelled else [])
        for n, (path, label) in enumerate(tiles):
            if path and os.path.exists(path):
                args += (["-label", label] if labelled else []) + [path]
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    name = "%02d-%s.png" % (n, "".join(c if c.isalnum() else "-" for c in label))
                    run(["convert", path, os.path.join(keep, name)])
            else:
                print("contact_sheet: no picture for " + label, file=sys.stderr)
        args += ["-tile", "4x", "-geometry", "320x240+6+6", "-pointsize", "14", out]
        r = run(args)
        if r.returncode != 0:
            print(r.stderr, file=sys.stderr)
            return 1
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
