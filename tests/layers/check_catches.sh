#!/usr/bin/env bash
# The layer check on a small tree of its own: it passes a tree that keeps the layers,
# and names the file, the include and the rule for each kind of include that breaks them.
set -u
check="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

put() {  # put PATH LINE...
    mkdir -p "$scratch/tree/$(dirname "$1")"
    local path="$1"; shift
    printf '%s\n' "$@" > "$scratch/tree/$path"
}

# A tree that keeps every rule: each layer including what lies below it.
put platform/clock.h '#pragma once'
put platform/clock.cpp '#include "platform/clock.h"' '#include "platform/device.h"'
put platform/device.h '#pragma once'
put platform/plat_types.h '#pragma once'
put platform/devkit/devkit.h '#include "platform/plat_types.h"'
put platform/sdl/sdl_video.cpp '#include "platform/device.h"' '#include "platform/devkit/devkit.h"'
put core/log.h '#include "platform/clock.h"'
put graphics/display.cpp '#include "core/log.h"' '#include <cstdio>'
put sound/sound.h '#pragma once'
put assets/assets.h '#include "graphics/display.h"' '#include "sound/sound.h"'
put game/play.cpp '#include "assets/assets.h"' '#include "game/play.h"'
put game/play.h '#pragma once'
put app/flow.cpp '#include "game/play.h"'
put tools/gen/gen.cpp '#include "app/flow.h"'

out=$(python3 "$check" "$scratch/tree" 2>&1); code=$?
[ $code -eq 0 ] || fail "a tree that keeps the layers was refused ($code): $out"

# Each row: the file, the include it gets, and what the message must say.
rows=(
  "graphics/transition.cpp|app/shell.h|graphics/transition.cpp:1: includes app/shell.h: graphics/ may include platform/, core/ and itself; app/ is above it"
  "game/actors.cpp|app/asset_catalogue.h|game/actors.cpp:1: includes app/asset_catalogue.h: game/ may include platform/, core/, graphics/, sound/, input/, assets/ and itself; app/ is above it"
  "sound/sound.cpp|graphics/display.h|sound/sound.cpp:1: includes graphics/display.h: sound/ may include platform/, core/ and itself; graphics/ is beside it"
  "core/clock.cpp|platform/device.h|core/clock.cpp:1: includes platform/device.h: core/ is above the seam: platform/device.h belongs to the stand-in alone"
  "game/world.cpp|platform/sdl/sdl_device.h|game/world.cpp:1: includes platform/sdl/sdl_device.h: game/ is above the seam: only the stand-in in platform/ reaches the devices"
  "platform/sdl/sdl_main.cpp|app/shell.h|platform/sdl/sdl_main.cpp:1: includes app/shell.h: platform/sdl/ is below the seam: it may include only its own folder and the seam headers and platform/devkit/"
  "platform/headless/headless.cpp|platform/ddraw.h|platform/headless/headless.cpp:1: includes platform/ddraw.h: platform/headless/ is below the seam"
  "platform/devkit/fit.cpp|platform/sdl/sdl_device.h|platform/devkit/fit.cpp:1: includes platform/sdl/sdl_device.h: platform/devkit/ is below the seam: it may include only its own folder and the seam headers"
  "platform/win.cpp|core/log.h|platform/win.cpp:1: includes core/log.h: platform/ may include only itself; core/ is above it"
)
for row in "${rows[@]}"; do
    IFS='|' read -r file include message <<< "$row"
    rm -rf "$scratch/bad"; cp -r "$scratch/tree" "$scratch/bad"
    mkdir -p "$scratch/bad/$(dirname "$file")"
    echo "#include \"$include\"" > "$scratch/bad/$file"
    out=$(python3 "$check" "$scratch/bad" 2>&1); code=$?
    [ $code -eq 1 ] || fail "$file including $include: exit $code, not 1"
    grep -qF -- "$message" <<< "$out" || fail "$file including $include: no line '$message' in: $out"
done

# Two modules whose sources include each other's headers.
rm -rf "$scratch/bad"; cp -r "$scratch/tree" "$scratch/bad"
printf '#include "app/intro.h"\n' >> "$scratch/bad/app/flow.cpp"
printf '#include "app/intro.h"\n#include "app/flow.h"\n' > "$scratch/bad/app/intro.cpp"
out=$(python3 "$check" "$scratch/bad" 2>&1); code=$?
[ $code -eq 1 ] || fail "flow and intro including each other: exit $code, not 1"
grep -qF "app/flow.cpp:2 and app/intro.cpp:2: app/flow and app/intro include each other's headers" <<< "$out" ||
    fail "no line for flow and intro including each other in: $out"

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "the layer check passes a sound tree and names every broken rule"
