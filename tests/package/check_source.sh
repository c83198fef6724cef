#!/usr/bin/env bash
# Checks the source package that dpkg-source makes of the checkout as it is,
# whatever builds it holds: it holds exactly the tracked files but git's own
# (.gitignore, .gitattributes), and lintian finds no error or warning in it,
# pedantic tags shown.
set -eu
source=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-source-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# dpkg-source writes the package into the folder it runs in.
(cd "$scratch" && dpkg-source --build "$source" >/dev/null)
dsc=$(ls "$scratch"/*.dsc)
tarball=$(ls "$scratch"/*.tar.*)
held=$(tar -tf "$tarball" | sed -n 's|^[^/]*/||p' | grep -v '/$' | grep . | LC_ALL=C sort)
tracked=$(git -C "$source" ls-files | grep -v '\(^\|/\)\.git\(ignore\|attributes\)$' | LC_ALL=C sort)
if [ "$held" != "$tracked" ]; then
  echo "the source package holds other files than the checkout tracks:"
  diff <(echo "$tracked") <(echo "$held") || true
  exit 1
fi
# Its scratch files in this check's own folder: lintian leaves some behind.
TMPDIR=$scratch lintian --pedantic --fail-on error,warning "$dsc"
echo "source checked: $(basename "$dsc"), $(echo "$held" | wc -l) files"
