#!/usr/bin/env bash
# Builds the package, release and windows presets in two fresh clones of
# the checkout, under different paths, file times, umasks, time zones and
# locales, and fails unless the artefacts are the same bytes: the Debian
# package and its debug-symbol package, the .tar.gz, the zip with its
# symbols archive, the SHA256SUMS beside them, and the build tree's .exe
# files. It names the first that differs.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-reproducible-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
version=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' "$source/CMakeLists.txt")

artefacts=(build/package/packages/vecdouble_${version}_amd64.deb
           build/package/packages/vecdouble-dbgsym_${version}_amd64.deb
           build/package/packages/SHA256SUMS
           build/release/packages/vecdouble-${version}-linux-x86_64.tar.gz
           build/release/packages/SHA256SUMS
           build/windows/packages/vecdouble-${version}-win32.zip
           build/windows/packages/vecdouble-${version}-win32-symbols.zip
           build/windows/packages/SHA256SUMS
           build/windows/stream/vecdouble-stream.exe
           build/windows/text/vecdouble-text.exe)

build() {
  local clone=$1 stamp=$2 mask=$3 zone=$4 locale=$5
  (
    umask "$mask"
    export TZ=$zone LC_ALL=$locale
    git clone --quiet "$source" "$clone"
    find "$clone" -exec touch -h -d "$stamp" {} +
    cd "$clone"
    DEB_BUILD_OPTIONS=nocheck cmake --workflow --preset package >/dev/null
    cmake --preset release >/dev/null
    cmake --build --preset archive >/dev/null
    cmake --preset windows >/dev/null
    cmake --build --preset windows-archive >/dev/null
  )
}

build "$scratch/one/vecdouble" "2024-01-02 03:04:05" 022 UTC C.UTF-8
build "$scratch/another/place/vecdouble-copy" "2025-06-07 08:09:10" 027 Pacific/Auckland C
for artefact in "${artefacts[@]}"; do
  if ! cmp -s "$scratch/one/vecdouble/$artefact" "$scratch/another/place/vecdouble-copy/$artefact"; then
    echo "the two builds differ first in $artefact" >&2
    exit 1
  fi
  echo "same: $artefact ($(sha256sum <"$scratch/one/vecdouble/$artefact" | cut -c1-16))"
done
