# Shared by ./play and ./check: configure a build folder only when it needs it.
# Source this file; it defines functions and changes no state by itself.

# tz_configure BUILD_DIR -DNAME=VALUE...
# Runs CMake (Ninja generator) when BUILD_DIR has no build.ninja yet or when its cache holds
# a different value for one of the given options. Otherwise does nothing, so an unchanged tree
# is never reconfigured by these scripts (Ninja still re-runs CMake by itself when a
# CMakeLists.txt changes).
tz_configure() {
  local dir=$1
  shift
  local cache="$dir/CMakeCache.txt"
  local need=0
  if [[ ! -f "$dir/build.ninja" || ! -f "$cache" ]]; then
    need=1
  elif ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    # A cache made by another generator cannot be switched to Ninja in place.
    echo "build: $dir was configured with another generator; configuring it afresh" >&2
    rm -rf "$cache" "$dir/CMakeFiles"
    need=1
  else
    local opt name value
    for opt in "$@"; do
      name=${opt#-D}
      value=${name#*=}
      name=${name%%=*}
      name=${name%%:*}
      if ! grep -q -x -F -e "$name:BOOL=$value" -e "$name:STRING=$value" \
           -e "$name:UNINITIALIZED=$value" -e "$name:PATH=$value" -e "$name:FILEPATH=$value" \
           "$cache"; then
        need=1
        break
      fi
    done
  fi
  if [[ $need -eq 1 ]]; then
    echo "build: configuring $dir" >&2
    cmake -S "$TZ_ROOT" -B "$dir" -G Ninja "$@"
  fi
}
