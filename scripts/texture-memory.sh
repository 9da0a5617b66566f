#!/usr/bin/env bash
# The texture memory the main scene uploads, per theme, worked out from the pictures: the
# renderer keeps every texture as RGBA8 with its whole mipmap chain (each level half the one
# above, down to 1 x 1), so a picture of W x H costs 4 bytes a pixel over all its levels.
#
#   scripts/texture-memory.sh [CONTENT_DIR]   (default build/content, the built content root)
#
# Per theme it counts the pictures the theme's segments name (content/prefabs/city/, by the
# scene's code list in content/track/city.txt) plus those every theme shares (the main scene,
# the other prefabs: trains, coins, fences), the blob-shadow picture and the UI's icons (every
# icon in the built content: an upper bound, a page shows only some). The glyph atlas is not
# in the sum: its pages start at 256 x 256 and grow with the texts shown.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
content=${1:-$root/build/content}
[[ -d $content/prefabs && -d $content/textures ]] ||
  { echo "texture-memory: no content in $content (build first: ninja -C build)" >&2; exit 1; }

# Width and height of a PNG from its header (bytes 16..23, big-endian).
png_size() {
  local hex
  hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  echo $((16#${hex:0:8})) $((16#${hex:8:8}))
}

# Bytes of a W x H RGBA8 picture with its mipmap chain.
chain_bytes() {
  local w=$1 h=$2 total=0
  while :; do
    total=$((total + w * h * 4))
    ((w == 1 && h == 1)) && break
    w=$((w > 1 ? w / 2 : 1))
    h=$((h > 1 ? h / 2 : 1))
  done
  echo "$total"
}

picture_bytes() {
  local file=$1
  [[ -f $file ]] || { echo 0; return; }
  # shellcheck disable=SC2046
  chain_bytes $(png_size "$file")
}

# The texture names a set of files mention.
names_in() { grep -ho '"texture": *"[^"#]*"' "$@" 2>/dev/null | sed 's/.*"\([^"]*\)"$/\1/' | sort -u; }

kib() { awk -v b="$1" 'BEGIN { printf "%.1f KiB", b / 1024 }'; }

shared_files=("$content/scenes/main.json")
for f in "$content"/prefabs/*.json; do
  case $(basename "$f") in city_pool.json | city_backdrop.json) ;; *) shared_files+=("$f") ;; esac
done
mapfile -t shared < <(names_in "${shared_files[@]}")

icons=0
icon_count=0
for f in "$content"/icons/*.png; do
  [[ -f $f ]] || continue
  icons=$((icons + $(picture_bytes "$f")))
  icon_count=$((icon_count + 1))
done
blob=$(chain_bytes 64 64)

printf '%-10s %12s %16s  %s\n' theme world "+ icons, blob" "world textures"
while read -r _ name kind codes; do
  [[ $kind == normal ]] || continue
  files=()
  for c in $codes; do files+=("$content/prefabs/city/$c.json"); done
  mapfile -t own < <(names_in "${files[@]}")
  mapfile -t all < <(printf '%s\n' "${shared[@]}" "${own[@]}" | sort -u)
  world=0
  for n in "${all[@]}"; do
    [[ -n $n ]] && world=$((world + $(picture_bytes "$content/textures/$n.png")))
  done
  printf '%-10s %12s %16s  %s\n' "$name" "$(kib "$world")" "$(kib $((world + icons + blob)))" \
    "$(echo "${all[*]}" | tr ' ' ',')"
done < <(grep '^scene ' "$content/track/city.txt" | sed 's/^scene //' | awk '{ name = $1; kind = $2; $1 = ""; $2 = ""; print "scene", name, kind, $0 }')
echo "icons: $icon_count pictures, $(kib "$icons"); blob shadow: $(kib "$blob"); glyph atlas not counted"
