#!/bin/sh
# Installs the build into a fresh prefix: it must hold exactly the programs,
# their manual pages, the README with the pages it links to, the license and
# the example input, every link of the documents must lead to what it holds,
# and the installed programs must run.
set -eu
# Usage: install_tree.sh CMAKE BUILD [EMULATOR WORD...]
cmake=$1 build=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
found=$(cd "$prefix" && find . -type f -o -type l | sort)
pages=$(cd "$source/docs" && ls ./*.md ./*.svg | sed 's|^\./|./share/doc/vecdouble/docs/|')
expected=$(printf '%s\n' ./bin/vecdouble-stream ./bin/vecdouble-text ./share/doc/vecdouble/LICENSE \
  ./share/doc/vecdouble/README.md ./share/doc/vecdouble/input.txt $pages \
  ./share/man/man1/vecdouble-stream.1.gz ./share/man/man1/vecdouble-text.1.gz | sort)
if [ "$found" != "$expected" ]; then
  printf 'installed:\n%s\nexpected:\n%s\n' "$found" "$expected"
  exit 1
fi

sh "$here/links_lead_somewhere.sh" "$prefix/share/doc/vecdouble"

cd "$prefix"
cp share/doc/vecdouble/input.txt .
"$@" bin/vecdouble-stream >/dev/null
"$@" bin/vecdouble-text >/dev/null
printf '2\r\n4\r\n6\r\n8\r\n10\r\n' | cmp - output.txt
