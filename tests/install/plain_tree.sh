#!/bin/sh
# Configures the source tree by hand, as README's "Building by hand" does,
# with no build type and no tests: the build is a release build, and ctest
# in it fails, saying how to turn the tests on.
set -eu
cmake=$1 ctest=$2 source=$3
tree=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-plain-XXXXXX")
trap 'rm -rf "$tree"' EXIT

"$cmake" -S "$source" -B "$tree" >/dev/null
type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$tree/CMakeCache.txt")
if [ "$type" != Release ]; then
  echo "a plain configure gives the build type '$type', not Release"
  exit 1
fi
status=0
said=$(cd "$tree" && "$ctest" 2>&1) || status=$?
if [ "$status" -eq 0 ] || ! printf '%s\n' "$said" | grep -q 'VECDOUBLE_BUILD_TESTS=ON'; then
  printf 'ctest in a tree without tests exits %s and says:\n%s\n' "$status" "$said"
  exit 1
fi
