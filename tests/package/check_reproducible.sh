#!/usr/bin/env bash
# Builds the package and windows presets in two fresh clones of the checkout,
# under different paths and with different file times, and fails unless the
# artefacts are the same bytes: the Debian package and its debug-symbol
# package, the .tar.gz, the zip with its symbols archive, and the build
# tree's .exe files. It names the first that differs.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-reproducible-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

artefacts=(build/package/packages/vecdouble_1.0.0_amd64.deb
           build/package/packages/vecdouble-dbgsym_1.0.0_amd64.ddeb
           build/package/packages/vecdouble-1.0.0-linux-x86_64.tar.gz
           build/windows/packages/vecdouble-1.0.0-win32.zip
           build/windows/packages/vecdouble-1.0.0-win32-symbols.zip
           build/windows/stream/vecdouble-stream.exe
           build/windows/text/vecdouble-text.exe)

build() {
  local clone=$1 stamp=$2
  git clone --quiet "$source" "$clone"
  find "$clone" -exec touch -h -d "$stamp" {} +
  (
    cd "$clone"
    cmake --preset package >/dev/null
    cmake --build --preset package >/dev/null
    cpack --preset package >/dev/null
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target vecdouble-stream vecdouble-text symbols-archive >/dev/null
    cpack --preset windows >/dev/null
  )
}

build "$scratch/one/vecdouble" "2024-01-02 03:04:05"
build "$scratch/another/place/vecdouble-copy" "2025-06-07 08:09:10"
for artefact in "${artefacts[@]}"; do
  if ! cmp -s "$scratch/one/vecdouble/$artefact" "$scratch/another/place/vecdouble-copy/$artefact"; then
    echo "the two builds differ first in $artefact" >&2
    exit 1
  fi
  echo "same: $artefact ($(sha256sum <"$scratch/one/vecdouble/$artefact" | cut -c1-16))"
done
