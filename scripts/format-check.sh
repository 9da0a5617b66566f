#!/usr/bin/env bash
# Fails when a C++ source of the project differs from the layout .clang-format gives it, and
# names each such file. Run by ./check as the test "SourceFormat"; fix with
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v clang-format >/dev/null; then
  echo "format-check: clang-format is not installed (scripts/packages.txt lists it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
  mapfile -t files < <(find engine game app server tests bench tools -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
bad=0
for f in "${files[@]}"; do
  [[ -f "$f" ]] || continue
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "format-check: $f differs from .clang-format" >&2
    bad=$((bad + 1))
  fi
done
if [[ $bad -gt 0 ]]; then
  echo "format-check: $bad file(s) need clang-format -i" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files formatted"
