#!/usr/bin/env bash
# A vecdouble-text linked at another image base reports a missing input.txt
# at a location in that image's own range, which addr2line resolves to
# readStep: the locations come from the image's header, not from a constant
# or from where the loader put the image. With LOADER, the image is a DLL
# that LOADER loads and runs; LOADER sits at the DLL's base, so the loader
# moves the DLL, and the script checks that it did.
# Usage: rebased_report.sh RUNNER PROGRAM OBJDUMP ADDR2LINE [LOADER]
set -eu
runner=$1 program=$2 objdump=$3 addr2line=$4 loader=${5:-}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-rebased-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

base=$("$objdump" -p "$program" | awk '$1 == "ImageBase" { print $2 }')
size=$("$objdump" -p "$program" | awk '$1 == "SizeOfImage" { print $2 }')
status=0
if [ -n "$loader" ]; then
  loader_base=$("$objdump" -p "$loader" | awk '$1 == "ImageBase" { print $2 }')
  [ "$loader_base" = "$base" ] || { echo "$loader lies at 0x$loader_base, not at 0x$base" >&2; exit 1; }
  (cd "$scratch" && "$runner" "$loader" "$program" >report) || status=$?
else
  (cd "$scratch" && "$runner" "$program" >report) || status=$?
fi
address=$(tr -d '\r' <"$scratch/report" | sed -n 's/^Runtime error 2 at 0x//p')
routine=$("$addr2line" -f -e "$program" "0x$address" | head -n 1)
if [ "$status" -ne 2 ] || [ $((16#$address)) -lt $((16#$base)) ] ||
   [ $((16#$address)) -ge $((16#$base + 16#$size)) ] || [[ $routine != *readStep* ]]; then
  echo "linked at 0x$base (0x$size bytes): exit $status, location 0x$address, routine $routine" >&2
  cat "$scratch/report" >&2
  exit 1
fi
echo "linked at 0x$base: location 0x$address is $routine"
