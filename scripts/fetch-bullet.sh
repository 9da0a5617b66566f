#!/usr/bin/env bash
# Fetches Bullet's source as Debian's bullet source package has it (version and checksums
# pinned in third_party/bullet.sha256) and unpacks it into third_party/bullet/, licence
# included. The build compiles the physics from there with the project's own floating-point
# flags on every platform (third_party/CMakeLists.txt), so a desktop and a phone step the same
# world bit for bit. Quick and silent when the source is already there.
#
# apt-get source runs with a private source list made from the machine's own Debian sources
# (their "deb" entries as "deb-src"), so nothing of the machine's apt configuration changes.
# The files are used only when their SHA-256 sums are the pinned ones.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pins=$root/third_party/bullet.sha256
out=$root/third_party/bullet
say() { printf 'fetch-bullet: %s\n' "$*" >&2; }

dsc=$(awk '$2 ~ /\.dsc$/ { print $2 }' "$pins")
stamp=$out/.tz-source
if [[ -f "$stamp" && "$(cat "$stamp")" == "$dsc" ]]; then
  exit 0
fi

# A copy made earlier (TZ_BULLET_SOURCE_CACHE, a folder holding the pinned files) saves the
# download; otherwise apt-get fetches them.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cache=${TZ_BULLET_SOURCE_CACHE:-}
if [[ -n "$cache" ]] && (cd "$cache" 2>/dev/null && sha256sum --quiet -c "$pins" >/dev/null 2>&1); then
  cp "$cache"/bullet_* "$work/"
else
  command -v apt-get >/dev/null || { say "apt-get not found: put the files of $pins in a folder and set TZ_BULLET_SOURCE_CACHE to it"; exit 1; }
  mkdir -p "$work/parts" "$work/lists/partial"
  # The machine's Debian sources, one-line and deb822 forms alike, turned into source entries.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f"
  done >"$work/parts/machine.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] && sed 's/^Types:.*deb\b.*/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"
  done
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts"
    -o Dir::State::Lists="$work/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  say "fetching Debian's bullet source package"
  apt-get "${apt_opts[@]}" -qq update >&2
  version=${dsc#bullet_}
  version=${version%.dsc}
  (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only "bullet=$version" >&2)
fi
if ! (cd "$work" && sha256sum --quiet -c "$pins" >&2); then
  say "the downloaded files do not match $pins: refused"
  exit 1
fi
rm -rf "$out.new"
dpkg-source --no-check --no-copy -x "$work/$dsc" "$out.new" >/dev/null
echo "$dsc" >"$out.new/.tz-source"
rm -rf "$out"
mv "$out.new" "$out"
say "third_party/bullet is ready ($dsc)"
