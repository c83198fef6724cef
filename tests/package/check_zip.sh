#!/bin/sh
# Checks the Windows zip that the windows workflow made in BUILD as a user
# at a command prompt meets it: one folder with the programs beside
# input.txt, README.txt and LICENSE.txt in CR LF, the programs run from it,
# and the symbols archive beside the zip turns a report into a routine name,
# both through addr2line and through the routine map a text editor reads.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
runner=$source/cmake/wine-run.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vecdouble-$version-win32
zip=$build/packages/$name.zip
symbols=$build/packages/$name-symbols.zip
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-zip-XXXXXX")
# A Wine prefix of this check's own, whose server it stops at the end.
export VECDOUBLE_WINE_DIR=$scratch/wine
trap 'bash "$(dirname "$runner")/../tests/windows/wine_prefixes.sh" stop "$VECDOUBLE_WINE_DIR"; rm -rf "$scratch"' EXIT

# The checksums shipped beside the zips hold for them.
(cd "$build/packages" && sha256sum --check --quiet SHA256SUMS)

held=$(unzip -Z1 "$zip" | sort)
expected="$name/LICENSE.txt
$name/README.txt
$name/input.txt
$name/vecdouble-stream.exe
$name/vecdouble-text.exe"
if [ "$held" != "$expected" ]; then
  printf 'the zip holds:\n%s\nexpected:\n%s\n' "$held" "$expected"
  exit 1
fi
unzip -q "$zip" -d "$scratch"
folder=$scratch/$name
for program in vecdouble-stream.exe vecdouble-text.exe; do
  characteristics=$(i686-w64-mingw32-objdump -p "$folder/$program")
  for flag in DYNAMIC_BASE NX_COMPAT; do
    if ! printf '%s\n' "$characteristics" | grep -qw "$flag"; then
      echo "$program lacks $flag"
      exit 1
    fi
  done
done
for document in README.txt LICENSE.txt; do
  if tr -d '\r' <"$folder/$document" | cmp -s - "$folder/$document" ||
     [ "$(grep -c "$(printf '\r')\$" "$folder/$document")" -ne "$(wc -l <"$folder/$document")" ]; then
    echo "$document does not end every line with CR LF"
    exit 1
  fi
done

# As at a prompt: into the folder, then the program by its name, then its
# exit status, which cmd expands after the program ran only when asked to
# (/v:on, !ERRORLEVEL!): %ERRORLEVEL% is expanded as the line is read.
prompt() {
  (cd "$scratch" && "$runner" cmd /v:on /c "cd /d $name && $1 & echo ERRORLEVEL=!ERRORLEVEL!") |
    tr -d '\r'
}
prompt vecdouble-stream.exe >"$scratch/stream-console"
printf '2\r\n4\r\n6\r\n8\r\n10\r\n' | cmp - "$folder/output.txt"
grep -qx '5 - 10' "$scratch/stream-console"
grep -qx 'ERRORLEVEL=0' "$scratch/stream-console"
prompt vecdouble-text.exe >"$scratch/text-console"
printf '2\r\n4\r\n6\r\n8\r\n10\r\n' | cmp - "$folder/output.txt"
grep -qx 'ERRORLEVEL=0' "$scratch/text-console"

rm "$folder/input.txt"
prompt vecdouble-text.exe >"$scratch/report"
grep -qx 'ERRORLEVEL=2' "$scratch/report"
address=$(sed -n 's/^Runtime error 2 at //p' "$scratch/report")
# README.txt shows this report as the zip's program writes it where Debian
# 12's mingw-w64 GCC built it; another compiler's places the code
# elsewhere, and its report is held to the example's lines alone.
shown=$(tr -d '\r' <"$folder/README.txt" | sed -n '/^  Runtime error 2 at /,/^$/p' | sed 's/^  //')
written=$(sed -n '/^Runtime error 2 at /,/^$/p' "$scratch/report")
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER_VERSION "\([0-9]*\)\..*/\1/p' \
  "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)
if [ "$compiler" != 12 ]; then
  shown=$(echo "$shown" | sed 's/0x[0-9A-F]\{8\}/0x…/g')
  written=$(echo "$written" | sed 's/0x[0-9A-F]\{8\}/0x…/g')
fi
if [ "$shown" != "$written" ]; then
  printf 'README.txt shows the report\n%s\nthe program writes\n%s\n' "$shown" "$written"
  exit 1
fi
unzip -q "$symbols" -d "$folder"
# Its map line for the report's first address, and the addresses it looks up, are the zip's.
shown_line=$(tr -d '\r' <"$folder/README.txt" | grep ' readStep()$' | sed 's/^  //')
map_line=$(tr -d '\r' <"$folder/vecdouble-text.map.txt" | grep ' readStep()$')
looked_up=$(tr -d '\r' <"$folder/README.txt" | sed -n 's/.*addr2line -f -e vecdouble-text.exe //p')
if [ "$compiler" = 12 ] && { [ "$shown_line" != "$map_line" ] || [ "$looked_up" != "$address" ]; }; then
  printf 'README.txt shows the map line %s and looks up %s; the zip: %s, %s\n' \
    "$shown_line" "$looked_up" "$map_line" "$address"
  exit 1
fi
resolved=$(i686-w64-mingw32-addr2line -f -e "$folder/vecdouble-text.exe" "$address")
routine=$(printf '%s\n' "$resolved" | sed -n 1p)
file=$(printf '%s\n' "$resolved" | sed -n '2s/:[0-9?]*$//p')
if [ "$routine" != _Z8readStepv ] || [ ! -f "$source/$file" ]; then
  printf 'the report of a missing input.txt gives %s, which resolves to\n%s\n' "$address" "$resolved"
  exit 1
fi
# As README.txt tells a user with a text editor: the last routine of the map
# whose address is not above the report's, for every line of the report,
# the routine addr2line names for it.
map_routine() {
  tr -d '\r' <"$folder/vecdouble-text.map.txt" | while read -r start size name; do
    [ $((start)) -le $(($1)) ] || break
    [ $(($1)) -lt $((start + size)) ] && echo "$name"
  done | tail -n 1
}
# A routine's bare name: addr2line names a static routine as its source
# does ("driver"), the map as the demangler does ("(anonymous
# namespace)::driver()").
bare_name() {
  sed 's/(anonymous namespace):://g; s/(.*$//; s/^.*:://'
}
lines=0
for line in $(grep -o '0x[0-9A-F]\{8\}' "$scratch/report"); do
  named=$(i686-w64-mingw32-addr2line -f -e "$folder/vecdouble-text.exe" "$line" | sed -n 1p |
          i686-w64-mingw32-c++filt --no-strip-underscore)
  mapped=$(map_routine "$line")
  if [ -z "$mapped" ] || [ "$(echo "$mapped" | bare_name)" != "$(echo "$named" | bare_name)" ]; then
    printf 'the map of vecdouble-text.exe places %s in %s, addr2line in %s\n' \
      "$line" "${mapped:-no routine}" "$named"
    exit 1
  fi
  lines=$((lines + 1))
done
[ "$lines" -ge 3 ]
echo "zip checked: $(basename "$zip"), $(basename "$symbols") ($address is $routine; the map names the routine of each of the report's $lines addresses)"
