#!/bin/sh
# Installs the build into a fresh prefix: it must hold exactly the programs,
# their manual pages, the README, the license and the example input, and the
# installed programs must run.
set -eu
cmake=$1 build=$2 runner=${3:-}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
found=$(cd "$prefix" && find . -type f -o -type l | sort)
expected='./bin/vecdouble-stream
./bin/vecdouble-text
./share/doc/vecdouble/LICENSE
./share/doc/vecdouble/README.md
./share/doc/vecdouble/docs/side-by-side.md
./share/doc/vecdouble/input.txt
./share/man/man1/vecdouble-stream.1.gz
./share/man/man1/vecdouble-text.1.gz'
if [ "$found" != "$expected" ]; then
  printf 'installed:\n%s\nexpected:\n%s\n' "$found" "$expected"
  exit 1
fi

cd "$prefix"
cp share/doc/vecdouble/input.txt .
$runner bin/vecdouble-stream >/dev/null
$runner bin/vecdouble-text >/dev/null
printf '2\r\n4\r\n6\r\n8\r\n10\r\n' | cmp - output.txt
