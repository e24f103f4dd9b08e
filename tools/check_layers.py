#!/usr/bin/env python3
"""The include rules of the program's layers.

Usage: check_layers.py ROOT

Every source file under the layer folders of ROOT may include headers of its own
folder and of the layers below it, never of a layer above or beside it; no two
modules' sources include each other's headers. Prints one line per broken rule, naming the
file, the include and the rule, and exits 1; exits 0 when every include keeps them.
tools/, tests/, bench/ and fuzz/ stand on top of everything and are not checked.
"""
import os
import re
import sys

# From the bottom up. A layer may include the layers of a lower rank.
LAYERS = {
    "platform": 0,
    "core": 1,
    "graphics": 2, "sound": 2, "input": 2,
    "assets": 3,
    "game": 4,
    "app": 5,
}
# Below the seam: the devices, and what they share.
DEVKIT = "platform/devkit"
# What a device sees of the stand-in: the seam itself and the value types it uses.
SEAM_HEADERS = {"platform/device.h", "platform/plat_types.h", "platform/scancodes.h"}
# Headers of the stand-in that only the stand-in itself may include.
STAND_IN_PRIVATE = {"platform/device.h", "platform/plat_private.h", "platform/ddraw_internal.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE = (".cpp", ".h")


def zone(path):
    """The zone a root-relative path belongs to: a layer, the devkit, a device, or None."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return DEVKIT if parts[1] == "devkit" else "platform/" + parts[1]
    if parts[0] in LAYERS and len(parts) > 1:
        return parts[0]
    return None


def allowed(src_zone, header):
    """None when src_zone may include header, else the rule it breaks."""
    target = zone(header)
    if target is None:
        return f"{src_zone}/ may include only the program's own layers" \
            if header.split("/")[0] in ("tools", "tests", "bench", "fuzz") else None
    if src_zone == target:
        return None
    if src_zone == DEVKIT or src_zone.startswith("platform/"):
        if header in SEAM_HEADERS or (target == DEVKIT and src_zone != DEVKIT):
            return None
        what = "the seam headers" if src_zone == DEVKIT else "the seam headers and platform/devkit/"
        return f"{src_zone}/ is below the seam: it may include only its own folder and {what}"
    if target == DEVKIT or target.startswith("platform/"):
        return f"{src_zone}/ is above the seam: only the stand-in in platform/ reaches the devices"
    if header in STAND_IN_PRIVATE and src_zone != "platform":
        return f"{src_zone}/ is above the seam: {header} belongs to the stand-in alone"
    if LAYERS[target] < LAYERS[src_zone]:
        return None
    below = sorted((n for n, r in LAYERS.items() if r < LAYERS[src_zone]), key=lambda n: LAYERS[n])
    may = ", ".join(n + "/" for n in below) + " and itself" if below else "only itself"
    side = "beside" if LAYERS[target] == LAYERS[src_zone] else "above"
    return f"{src_zone}/ may include {may}; {target}/ is {side} it"


def sources(root):
    for top in sorted(LAYERS):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCE):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def module(path):
    return os.path.splitext(path)[0]


def check(root):
    problems = []
    uses = {}   # module -> {module: (file, line)}
    for path in sources(root):
        src_zone = zone(path)
        for number, header in includes(root, path):
            rule = allowed(src_zone, header)
            if rule:
                problems.append(f"{path}:{number}: includes {header}: {rule}")
            # A header including another is a matter of types; a loop of modules shows
            # in their sources.
            if path.endswith(".cpp") and module(header) != module(path):
                uses.setdefault(module(path), {}).setdefault(module(header), (path, number))
    for a in sorted(uses):
        for b in sorted(uses[a]):
            if a < b and a in uses.get(b, {}):
                fa, la = uses[a][b]
                fb, lb = uses[b][a]
                problems.append(f"{fa}:{la} and {fb}:{lb}: {a} and {b} include each other's "
                                f"headers: one of them must not need the other")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layers (see docs/ARCHITECTURE.md)")
        return 1
    print("every include keeps the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
