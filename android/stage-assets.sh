#!/usr/bin/env bash
# Copies the host build's content root (build/content: the authored data, the synthesized
# sounds and the bundled fonts with their licences) into app/assets/, links resolved, so the
# package reads the same relative paths through SDL's file layer.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
if [[ ! -f "$build/content/scenes/main.json" || ! -f "$build/content/fonts/fonts.json" ]]; then
  echo "stage-assets: $build/content is not built: run ninja -C $build tz_sounds tz_fonts" >&2
  exit 1
fi
rm -rf "$here/app/assets"
cp -rL "$build/content" "$here/app/assets"
echo "stage-assets: $(du -sh "$here/app/assets" | cut -f1) of content in app/assets"
