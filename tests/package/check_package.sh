#!/bin/sh
# Checks the Debian package that the package workflow made in BUILD: lintian
# finds no error, it holds exactly what the build installs, and the programs
# it holds do their job.
set -eu
build=$1
deb=$(ls "$build"/packages/vecdouble_*.deb)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

lintian --fail-on error "$deb"

cmake --install "$build" --prefix "$scratch/installed/usr" >/dev/null
cmake --install "$build" --prefix "$scratch/installed/usr" --component debian >/dev/null
expected=$(cd "$scratch/installed" && find . -type f | sort)
held=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
if [ "$held" != "$expected" ]; then
  printf 'the package holds:\n%s\nthe build installs:\n%s\n' "$held" "$expected"
  exit 1
fi

dpkg-deb -x "$deb" "$scratch/extracted"
cd "$scratch/extracted"
printf '1\n2\n3\n4\n5\n' > input.txt
usr/bin/vecdouble-stream >stream-console
printf '2\n4\n6\n8\n10\n' | cmp - output.txt
tail -n 1 stream-console | grep -qx '5 - 10'
usr/bin/vecdouble-text >text-console
printf '2\r\n4\r\n6\r\n8\r\n10\r\n' | cmp - output.txt
[ "$(wc -c <text-console)" -eq 246 ]
echo "package checked: $(basename "$deb")"
