#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt (or in the list file given as
# the argument, such as scripts/packages-arm64.txt) that are not installed yet.
# Silent and quick when everything is there. All output goes to stderr, so a caller's stdout
# (for example a headless dump) stays clean.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list=${1:-$here/packages.txt}

say() { printf 'deps: %s\n' "$*" >&2; }

if [[ "${TZ_SKIP_DEPS:-0}" == 1 ]]; then
  exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  say "dpkg-query not found: this is not a Debian system; install the packages in"
  say "scripts/packages.txt (or your system's equivalents) yourself, or set TZ_SKIP_DEPS=1."
  exit 0
fi

# Package names: strip comments and blanks.
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list")

missing_packages() {
  local -A ok=()
  local name status
  # One dpkg-query call for the whole list; unknown names print nothing (and an error we drop).
  while read -r name status; do
    [[ "$status" == installed ]] && ok["${name%%:*}"]=1
  done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
  local p
  for p in "${wanted[@]}"; do
    [[ -n "${ok[$p]:-}" ]] || printf '%s\n' "$p"
  done
}

mapfile -t missing < <(missing_packages)
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

say "missing packages: ${missing[*]}"

if [[ "$(id -u)" -eq 0 ]]; then
  as_root=(env)
elif command -v sudo >/dev/null 2>&1; then
  # Without a terminal sudo cannot ask for a password; fail at once instead of hanging.
  if [[ -t 0 ]]; then as_root=(sudo env); else as_root=(sudo -n env); fi
else
  say "these packages must be installed, but you are not root and sudo is not available."
  say "As root, run: apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

apt=("${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300)

apt_update() {
  say "apt-get update"
  "${apt[@]}" update >&2
}
apt_install() {
  say "apt-get install ${missing[*]}"
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >&2
}

# Refresh the package lists only when they are absent or older than six hours, or when an
# install from the current lists fails (a mirror may have moved on).
lists_dir=/var/lib/apt/lists
if ! find "$lists_dir" -maxdepth 1 -name '*_Packages*' -mmin -360 2>/dev/null | grep -q .; then
  apt_update || { say "apt-get update failed"; exit 1; }
fi
if ! apt_install; then
  apt_update || { say "apt-get update failed"; exit 1; }
  apt_install || { say "apt-get install failed"; exit 1; }
fi

mapfile -t missing < <(missing_packages)
if [[ ${#missing[@]} -ne 0 ]]; then
  say "still missing after install: ${missing[*]}"
  exit 1
fi
say "all packages installed"
