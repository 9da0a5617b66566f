#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own, or when code outside engine/
# includes a platform library's header, and names each such include. The build runs it (a
# reverse dependency stops the build) and ./check runs it as the test "Layering".
#
# The layers, lowest first; a folder may include its own layer and the ones below it:
#   engine/*                      the engine (never game/, app/ or server/)
#   game/core                     the registry, enumerations, saved progress
#   game/i18n                     languages
#   game/track                    the segment stream
#   game/runner                   the hero and its companions
#   game/screens                  screens and the head-up display
#   game/progression, game/online, game/social   side by side, none includes another
#   game/run, game/GameTypes.h    the composition: type registration, run starters
#   app/, tests/, bench/, tools/  anything
#   server/                       engine/core and server/ only
#
# Usage: scripts/layering-check.sh [ROOT]   (default: the checkout this script is in)
set -uo pipefail
root=${1:-"$(dirname "${BASH_SOURCE[0]}")/.."}
cd "$root" || exit 1

# Sets `rank` to the rank of a path's layer: "" for a path with no rank (tests, tools: not
# checked), "unknown" for a game/ folder missing from the table.
rank_of() {
  case $1 in
    engine/*) rank=0 ;;
    game/core/*) rank=1 ;;
    game/i18n/*) rank=2 ;;
    game/track/*) rank=3 ;;
    game/runner/*) rank=4 ;;
    game/screens/*) rank=5 ;;
    game/progression/* | game/online/* | game/social/*) rank=6 ;;
    game/run/* | game/GameTypes.h) rank=7 ;;
    app/*) rank=8 ;;
    game/*) rank=unknown ;;
    *) rank="" ;;
  esac
}

# Sets `folder` to the first two parts of a path (game/online/X.h -> game/online).
folder_of() {
  local rest=${1#*/}
  folder="${1%%/*}/${rest%%/*}"
}

bad=0
report() {
  echo "layering: $1" >&2
  bad=$((bad + 1))
}

mapfile -t files < <(find engine game app server -type f \( -name '*.cpp' -o -name '*.h' \) \
  2>/dev/null | sort)
for f in "${files[@]}"; do
  rank_of "$f"
  if [[ $rank == unknown ]]; then
    folder_of "$f"
    report "$f: $folder is not in the layer table of scripts/layering-check.sh"
  fi
done
# Platform libraries only the engine includes (GLM and the JSON type are part of its face).
platform='^(SDL|GL/|GLES|epoxy/|bullet/|Bullet|bt[A-Z]|curl/|enet/|box2d/|hb[.-]|ft2build|freetype/|png\.h|turbojpeg|fontconfig/|AL/)'
include_re='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([\"<])([^\">]+)'
while IFS= read -r line; do
  [[ $line =~ $include_re ]] || continue
  f=${BASH_REMATCH[1]}
  n=${BASH_REMATCH[2]}
  target=${BASH_REMATCH[4]}
  if [[ ${BASH_REMATCH[3]} == '<' ]]; then
    if [[ $f != engine/* && $target =~ $platform ]]; then
      report "$f:$n includes <$target>: only engine/ includes platform libraries"
    fi
    continue
  fi
  if [[ $f == server/* ]]; then
    if [[ $target == */* && $target != server/* && $target != engine/core/* ]]; then
      report "$f:$n includes \"$target\": server/ may include engine/core and server/ only"
    fi
    continue
  fi
  rank_of "$f"
  from=$rank
  rank_of "$target"
  to=$rank
  [[ -z $from || $from == unknown || -z $to || $to == unknown ]] && continue
  if ((to > from)); then
    report "$f:$n includes \"$target\", a layer above its own"
  elif ((to == from && from == 6)); then
    folder_of "$f"
    own=$folder
    folder_of "$target"
    [[ $own != "$folder" ]] &&
      report "$f:$n includes \"$target\": $folder sits beside $own, not below it"
  fi
done < <(grep -Hn -E '^[[:space:]]*#[[:space:]]*include' "${files[@]}")
# Calls by type or method name inside game/: the reflection's lookups (a component by its type
# name, a method or field by its name) and the registry's operations by name. Between the game's
# own modules these are typed calls or a typed interface the higher layer registers; by name
# stay only what content or the protocol names (button clicks, animation events and timed calls
# go through the engine; the headless script's `set` and `call` through app/client and the
# registry's tables). Object lookups by a scene name (`Find("MainCamera")`) are content and not
# checked. The files allowed to, and why:
#   game/core/ModulesFields.cpp  the registry's field table and operations by name (script set/call)
#   game/core/Modules.h          their declarations
byname_allowed=" game/core/ModulesFields.cpp game/core/Modules.h "
byname_re='(GetComponentByName|AddComponentByName)[[:space:]]*\(|(->|\.)[[:space:]]*Find(Method|Field)[[:space:]]*\(|CallByName[[:space:]]*\('
mapfile -t game_files < <(printf '%s\n' "${files[@]}" | grep '^game/')
while IFS= read -r line; do
  f=${line%%:*}
  rest=${line#*:}
  n=${rest%%:*}
  code=${rest#*:}
  [[ $byname_allowed == *" $f "* ]] && continue
  [[ $code =~ ^[[:space:]]*// ]] && continue
  report "$f:$n calls by name ($(echo "$code" | sed 's/^[[:space:]]*//' | cut -c1-70)): use a typed call, or a typed interface the higher layer registers"
done < <(grep -Hn -E "$byname_re" "${game_files[@]}")
if ((bad > 0)); then
  echo "layering: $bad include(s) or call(s) by name against the layer order (see scripts/layering-check.sh)" >&2
  exit 1
fi
echo "layering: ${#files[@]} files follow the layer order"
