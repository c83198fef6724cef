#!/bin/sh
# Checks the Debian packages that dpkg-buildpackage made for the package
# workflow in BUILD: their checksums hold, lintian finds no error or warning
# in them, the package holds the programs, their manual pages and the
# documents, whose links all lead to what it holds, its programs are
# hardened as docs/building.md says and do their job, and its debug-symbol
# package turns a report of the packaged vecdouble-text into a routine and a
# file of the source tree.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(ls "$build"/packages/vecdouble_*.deb)
dbgsym=$(ls "$build"/packages/vecdouble-dbgsym_*.deb)
objects=$(ls -d "$build"/debian-build/vecdouble-*/obj-*)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The checksums shipped beside the packages hold for them.
(cd "$build/packages" && sha256sum --check --quiet SHA256SUMS)

# The build's .changes, the package and its debug-symbol package with it: no
# error or warning of lintian, pedantic tags shown.
# Its scratch files in this check's own folder: lintian leaves some behind.
TMPDIR=$scratch lintian --pedantic --fail-on error,warning "$build"/debian-build/vecdouble_*.changes
# Every compile of the programs' own sources carries the hardening that
# docs/processors.md promises, and every object its control-flow marks.
mkdir "$scratch/commands"
ninja -C "$objects" -t compdb >"$scratch/commands/compile_commands.json"
python3 "$source/tests/hardening/check_hardening.py" --build "$scratch/commands" \
  --source "$(dirname "$objects")" --processor "$(uname -m)" --readelf readelf

pages=$(cd "$source/docs" && ls ./*.md ./*.svg | sed 's|^\./|./usr/share/doc/vecdouble/docs/|')
expected=$(printf '%s\n' ./usr/bin/vecdouble-stream ./usr/bin/vecdouble-text \
  ./usr/share/doc/vecdouble/README.md ./usr/share/doc/vecdouble/changelog.gz \
  ./usr/share/doc/vecdouble/copyright ./usr/share/doc/vecdouble/input.txt $pages \
  ./usr/share/man/man1/vecdouble-stream.1.gz ./usr/share/man/man1/vecdouble-text.1.gz | sort)
held=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
if [ "$held" != "$expected" ]; then
  printf 'the package holds:\n%s\nexpected:\n%s\n' "$held" "$expected"
  exit 1
fi

dpkg-deb -x "$deb" "$scratch/extracted"
cd "$scratch/extracted"
for program in usr/bin/vecdouble-stream usr/bin/vecdouble-text; do
  report=$(hardening-check "$program" || true)
  for property in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' \
                  'Immediate binding'; do
    if ! printf '%s\n' "$report" | grep -q "^ $property: yes\$"; then
      printf 'hardening-check finds %s not hardened:\n%s\n' "$program" "$report"
      exit 1
    fi
  done
  # Each further line as the README explains it; hardening-check's exit
  # status, 1 for these lines, decides nothing. Fortification has nothing
  # to check in the programs: every fortifiable call they make (read, poll,
  # memcpy) has a size that the compiler proves within bounds, so glibc's
  # unchecked function serves.
  for line in 'Fortify Source functions: no, only unprotected functions found!' \
              'Stack clash protection: unknown, no -fstack-clash-protection instructions found' \
              'Control flow integrity: no, not found!'; do
    if ! printf '%s\n' "$report" | grep -qxF " $line"; then
      printf 'hardening-check says of %s what the README does not:\n%s\n' "$program" "$report"
      exit 1
    fi
  done
done
sh "$source/tests/install/links_lead_somewhere.sh" usr/share/doc/vecdouble
printf '1\n2\n3\n4\n5\n' > input.txt
usr/bin/vecdouble-stream >stream-console
printf '2\n4\n6\n8\n10\n' | cmp - output.txt
tail -n 1 stream-console | grep -qx '5 - 10'
usr/bin/vecdouble-text >text-console
printf '2\r\n4\r\n6\r\n8\r\n10\r\n' | cmp - output.txt
[ "$(wc -c <text-console)" -eq 246 ]

dpkg-deb -x "$dbgsym" "$scratch/symbols"
build_id=$(readelf -n usr/bin/vecdouble-text | sed -n 's/.*Build ID: //p')
debug_file=$scratch/symbols/usr/lib/debug/.build-id/$(echo "$build_id" | cut -c1-2)/$(echo "$build_id" | cut -c3-).debug
. "$source/tests/package/report_source.sh"
check_report_source "addr2line -f -C" "$debug_file" "readStep()" "$source" usr/bin/vecdouble-text
echo "package checked: $(basename "$deb"), $(basename "$dbgsym") ($address is $routine in $file)"
