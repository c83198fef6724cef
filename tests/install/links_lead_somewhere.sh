#!/bin/sh
# Fails when a Markdown link of a document under FOLDER, an installed
# README and its pages, leads to a file that is not installed: every link
# that names no scheme (http:, mailto:) or anchor alone is followed from the
# document's own folder.
set -eu
folder=$1
broken=0
for document in $(find "$folder" -name '*.md'); do
  for target in $(grep -o '](\([^)#]*\)' "$document" | sed 's/^](//'); do
    case $target in
      *:*) continue ;;
    esac
    if [ ! -e "$(dirname "$document")/$target" ]; then
      echo "$document links to $target, which is not installed"
      broken=1
    fi
  done
done
exit "$broken"
