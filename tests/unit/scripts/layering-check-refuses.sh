#!/usr/bin/env bash
# The layering check refuses what it is there to refuse: run on a small tree of its own, it
# passes the clean tree, then fails on an upward include and on a call by name across modules
# (and names each), and lets a comment or an allowed file through.
set -uo pipefail
check="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/game/core "$root"/game/track "$root"/game/runner "$root"/game/screens
cat >"$root"/game/track/Stream.cpp <<'CPP'
#include "game/core/Modules.h"
// A comment may say GetComponentByName("HeroController") without being a call.
void Step() {}
CPP
cat >"$root"/game/core/ModulesFields.cpp <<'CPP'
bool Run() { return CallByName("ResetGame"); }
CPP
fail=0
expect() {  # expect STATUS PATTERN: the check's exit status and a line of its report
  out=$("$check" "$root" 2>&1)
  status=$?
  if [[ $1 == pass && $status -ne 0 ]] || [[ $1 == fail && $status -eq 0 ]]; then
    echo "expected the check to $1, it exited $status:"; echo "$out"; fail=1
  fi
  if [[ -n $2 ]] && ! grep -q -- "$2" <<<"$out"; then
    echo "expected a line matching '$2' in:"; echo "$out"; fail=1
  fi
}
expect pass "files follow the layer order"
echo '#include "game/runner/HeroController.h"' >>"$root"/game/track/Stream.cpp
expect fail 'game/track/Stream.cpp:4 includes "game/runner/HeroController.h", a layer above its own'
sed -i '4d' "$root"/game/track/Stream.cpp
expect pass ""
printf 'void Hide(GameObject* g) {\n  g->GetComponentByName("EnemyController");\n}\n' \
  >"$root"/game/runner/Hero.cpp
expect fail "game/runner/Hero.cpp:2 calls by name"
printf 'void Close(Component* c) { c->type()->FindMethod("CallClose"); }\n' \
  >"$root"/game/runner/Hero.cpp
expect fail "game/runner/Hero.cpp:1 calls by name"
printf 'void End() { Modules::CallByName("HandleGameOver", {}, nullptr); }\n' \
  >"$root"/game/screens/Page.cpp
expect fail "game/screens/Page.cpp:1 calls by name"
exit $fail
