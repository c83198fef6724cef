#!/bin/sh
# Checks the .tar.gz that the archive workflow made in BUILD as a user who
# unpacks it meets it: its entries listed, one folder with an entry of its
# own and the README, its pages and the license at its top beside the
# installed tree, statically linked programs that do their
# job, and a report that addr2line turns into a routine and a file of the
# source tree.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vecdouble-$version-linux-x86_64
archive=$build/packages/$name.tar.gz
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-archive-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

(cd "$build/packages" && sha256sum --check --quiet SHA256SUMS)
# Every entry, folders too, the top one first.
listing=$(tar -tzf "$archive")
held=$(echo "$listing" | LC_ALL=C sort)
pages=$(cd "$source/docs" && ls ./*.md ./*.svg | sed 's|^\./||')
expected=$(for entry in / LICENSE README.md bin/ bin/vecdouble-stream bin/vecdouble-text docs/ \
                        share/ share/doc/ share/doc/vecdouble/ share/doc/vecdouble/LICENSE \
                        share/doc/vecdouble/README.md share/doc/vecdouble/docs/ \
                        share/doc/vecdouble/input.txt share/man/ share/man/man1/ \
                        share/man/man1/vecdouble-stream.1.gz share/man/man1/vecdouble-text.1.gz \
                        $(for page in $pages; do echo "docs/$page share/doc/vecdouble/docs/$page"; done); do
             echo "$name/${entry#/}"
           done | LC_ALL=C sort)
if [ "$held" != "$expected" ] || [ "$(echo "$listing" | head -n 1)" != "$name/" ]; then
  printf 'the archive holds:\n%s\nexpected:\n%s\n' "$held" "$expected"
  exit 1
fi
tar -xzf "$archive" -C "$scratch"
folder=$scratch/$name
for program in "$folder"/bin/*; do
  if ! file "$program" | grep -q 'statically linked'; then
    echo "$program is not statically linked: $(file "$program")"
    exit 1
  fi
done

cd "$scratch"
cp "$folder/share/doc/vecdouble/input.txt" .
"$folder/bin/vecdouble-stream" >/dev/null
printf '2\n4\n6\n8\n10\n' | cmp - output.txt
"$folder/bin/vecdouble-text" >/dev/null
printf '2\r\n4\r\n6\r\n8\r\n10\r\n' | cmp - output.txt
. "$source/tests/package/report_source.sh"
check_report_source "addr2line -f -C" "$folder/bin/vecdouble-text" "readStep()" "$source" \
  "$folder/bin/vecdouble-text"
echo "archive checked: $name.tar.gz ($address is $routine in $file)"
