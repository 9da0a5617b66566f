#!/usr/bin/env bash
# Sets up and runs the ARM64 cross build of the client, build-arm64/app/tramzoom, for running
# under qemu-user beside the x86-64 build (the seeded-run comparison in tests/, and by hand:
#   qemu-aarch64 -L build-arm64/sysroot build-arm64/app/tramzoom --headless ...).
#
#   1. installs Debian's aarch64 cross compiler, qemu-user and mmdebstrap (scripts/deps.sh
#      scripts/packages-arm64.txt);
#   2. unpacks Debian's arm64 packages of scripts/sysroot-arm64.txt, with what they depend on,
#      into the private sysroot build-arm64/sysroot (nothing is installed on the machine;
#      made again only when the list changes);
#   3. builds the host's sound generator (the cross build cannot run its own) and configures
#      and builds build-arm64 with scripts/aarch64-linux-gnu.cmake.
# Quiet and quick when nothing changed. TZ_JOBS bounds the build jobs; TZ_HOST_BUILD names the
# host build folder (default build/, configured by ./play or ./check). Exit status 3: the
# set-up (packages, sources, sysroot) failed; 1: the build failed (its program is removed, so
# nothing stale is compared).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/build-lib.sh
TZ_ROOT=$root source scripts/build-lib.sh
TZ_ROOT=$root
jobs=${TZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
host_build=${TZ_HOST_BUILD:-$root/build}
out=$root/build-arm64
sysroot=$out/sysroot
say() { printf 'cross-arm64: %s\n' "$*" >&2; }

setup_failed() {
  say "$*"
  rm -f "$out/app/tramzoom"
  exit 3
}
scripts/deps.sh scripts/packages-arm64.txt || setup_failed "could not install the cross tools"
scripts/fetch-bullet.sh || setup_failed "could not fetch Bullet's source"

# The sysroot, from the machine's own Debian sources (their "deb" entries), checked with the
# Debian archive keyring.
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' scripts/sysroot-arm64.txt)
want_stamp=$(printf '%s\n' "${wanted[@]}" | sha256sum | cut -d' ' -f1)
if [[ ! -f "$sysroot/.tz-packages" || "$(cat "$sysroot/.tz-packages")" != "$want_stamp" ]]; then
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  sources=()
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    while read -r line; do sources+=("$line"); done < <(sed -n 's/^[[:space:]]*\(deb [^#]*\)/\1/p' "$f")
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    # deb822 stanzas: one "deb URI SUITE COMPONENTS" line per suite of each "Types: deb" stanza.
    while read -r line; do sources+=("$line"); done < <(awk -v key="$keyring" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "")
          for (i = 1; i <= split(suites, s, " "); i++)
            for (j = 1; j <= split(uris, u, " "); j++)
              printf "deb [signed-by=%s] %s %s %s\n", key, u[j], s[i], comps
        types = uris = suites = comps = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      END { flush() }' "$f")
  done
  [[ ${#sources[@]} -gt 0 ]] || setup_failed "no Debian package sources found in /etc/apt"
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  include=$(IFS=,; echo "${wanted[*]}")
  say "unpacking Debian's arm64 packages into $sysroot"
  rm -rf "$sysroot.new"
  mkdir -p "$out"
  mmdebstrap --quiet --variant=extract --architectures=arm64 --keyring="$keyring" \
    --include="$include" "$suite" "$sysroot.new" "${sources[@]}" >&2 ||
    setup_failed "mmdebstrap could not unpack the arm64 packages"
  # Links that point to absolute paths would leave the sysroot: make them relative to it.
  find "$sysroot.new" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot.new$target")" "$link"
  done
  echo "$want_stamp" >"$sysroot.new/.tz-packages"
  rm -rf "$sysroot"
  mv "$sysroot.new" "$sysroot"
fi

# The host's generators: the sound generator, run by the cross build.
if [[ ! -f "$host_build/build.ninja" ]]; then
  tz_configure "$host_build" -DCMAKE_BUILD_TYPE=Release -DTZ_TESTS=ON
fi
ninja -C "$host_build" -j "$jobs" tz_soundgen >&2

rm_on_fail() { rm -f "$out/app/tramzoom"; exit 1; }
tz_configure "$out" -DCMAKE_BUILD_TYPE=Release -DTZ_TESTS=OFF -DTZ_BENCH=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/scripts/aarch64-linux-gnu.cmake" -DTZ_SYSROOT="$sysroot" \
  -DTZ_HOST_SOUNDGEN="$host_build/tools/sound/tz_soundgen" >&2 || rm_on_fail
if ! ninja -C "$out" -j "$jobs" tramzoom >&2; then
  rm -f "$out/app/tramzoom"
  say "the ARM64 build failed (see the errors above)"
  exit 1
fi
say "built $out/app/tramzoom"
