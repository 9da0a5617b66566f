#!/usr/bin/env bash
# Makes the README's pictures again from seeded runs of the main scene in a 480 x 800 window on
# a virtual screen (Mesa's software GL): the three themes, a jetpack flight and the balloon.
# Each run has its own data folder and a fixed step and seed, so the pictures repeat; the bot
# plays, a short script picks the theme or gives the power-up.
#
#   scripts/readme-screenshots.sh [OUT_DIR [NAME...]]   (default docs/screenshots, every picture)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshots}
shift || true
only=("$@")
bin=$root/build/app/tramzoom
[[ -x $bin ]] || { echo "readme-screenshots: build first (ninja -C build)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "readme-screenshots: xvfb-run is missing (package xvfb)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME AT SCRIPT [SEED]: a picture at AT seconds of a run that replays SCRIPT (seed 5
# unless SEED is given).
shot() {
  local name=$1 at=$2 script=$3 seed=${4:-5}
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then return; fi
  printf '%b' "$script" > "$work/$name.txt"
  mkdir -p "$work/$name-data"
  xvfb-run -a -s "-screen 0 480x800x24" "$bin" --scene main --autopilot --seed "$seed" \
    --frame-dt 0.0166667 --data-dir "$work/$name-data" --clock 2026-03-05T10:00:00 \
    --script "$work/$name.txt" --seconds "$((${at%.*} + 1))" --at "$at" \
    --screenshot "$out/$name.png" >/dev/null 2>"$work/$name.log" ||
    { echo "readme-screenshots: the $name run failed:" >&2; cat "$work/$name.log" >&2; exit 1; }
  echo "readme-screenshots: $out/$name.png"
}

# The saved place picks the theme (scene index 0 yard, 1 downtown, 2 harbour) before the run.
guide='0 set gameGuide "NO"\n'
shot yard 15 "${guide}0.2 set indexTypeTerrain 0\n"
shot downtown 21 "${guide}0.2 set indexTypeTerrain 1\n"
shot harbour 15 "${guide}0.2 set indexTypeTerrain 2\n"
shot flight 15.5 "${guide}0.2 set indexTypeTerrain 2\n12 call hero.RunFunctionItem TypeItems.jetpack 0 false\n"
# A balloon the bot picks up itself over the yard (seed 3, at 31 s), so the hero stands in its
# basket; 0.7 s into the climb.
shot balloon 32.2 "${guide}0.2 set indexTypeTerrain 0\n" 3
