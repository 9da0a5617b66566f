#!/usr/bin/env bash
# Fetches the sources the Android build compiles into android/third_party/, each unpacked as
# its Debian source package has it (licence files included), through apt-get with a private
# source list: nothing of the machine's own apt configuration changes.
#
# SDL's Java activity is the one part Debian does not ship: its libsdl2 source package is
# repacked without android-project/ (debian/copyright, Files-Excluded). It is taken from SDL's
# own release of the same version (SDL2-${SDL_VERSION}.tar.gz) and used only if its SHA-256
# is the one written in sdl-release.sha256 (fill it from SDL's signed release; the script
# refuses an empty or different value).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$here/third_party
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/lists/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/sources.list"
apt_opts=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$work/lists" -o Debug::NoLocking=1)
apt-get "${apt_opts[@]}" update

# folder in third_party/ = Debian source package
packages=(SDL2=libsdl2 SDL2_mixer=libsdl2-mixer bullet=bullet freetype=freetype
  harfbuzz=harfbuzz libpng=libpng1.6 libjpeg-turbo=libjpeg-turbo mbedtls=mbedtls curl=curl
  box2d=box2d nlohmann-json=nlohmann-json3 glm=glm spdlog=spdlog cli11=cli11)
for pair in "${packages[@]}"; do
  dir=${pair%%=*}
  pkg=${pair#*=}
  [[ -d "$out/$dir" ]] && continue
  mkdir -p "$work/$pkg"
  (cd "$work/$pkg" && apt-get "${apt_opts[@]}" source "$pkg")
  src=$(find "$work/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mv "$src" "$out/$dir"
done

version_part() { sed -n "s/^#define $1 *//p" "$out/SDL2/include/SDL_version.h"; }
SDL_VERSION=$(version_part SDL_MAJOR_VERSION).$(version_part SDL_MINOR_VERSION).$(version_part SDL_PATCHLEVEL)
want=$(tr -d ' \n' <"$here/sdl-release.sha256" 2>/dev/null || true)
if [[ ! -d "$out/SDL2/android-project" ]]; then
  if [[ -z "$want" ]]; then
    echo "fetch-sources: write the SHA-256 of SDL2-$SDL_VERSION.tar.gz (from SDL's signed" >&2
    echo "release) into android/sdl-release.sha256 first" >&2
    exit 1
  fi
  curl -fsSL -o "$work/sdl.tar.gz" \
    "https://github.com/libsdl-org/SDL/releases/download/release-$SDL_VERSION/SDL2-$SDL_VERSION.tar.gz"
  got=$(sha256sum "$work/sdl.tar.gz" | cut -d' ' -f1)
  if [[ "$got" != "$want" ]]; then
    echo "fetch-sources: SDL2-$SDL_VERSION.tar.gz has SHA-256 $got, not $want: refused" >&2
    exit 1
  fi
  tar -xzf "$work/sdl.tar.gz" -C "$work"
  cp -r "$work/SDL2-$SDL_VERSION/android-project" "$out/SDL2/android-project"
fi
echo "fetch-sources: third_party/ is ready"
