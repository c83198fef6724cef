#!/usr/bin/env bash
# The Wine runner refuses a current folder that Wine cannot enter, in which
# Wine would start the program in C:\windows instead; a plain folder runs it.
# Usage: wine_run_refuses.sh RUNNER PROGRAM
set -u
runner=$1 program=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vecdouble-wine-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0 checked=0

long=$(printf 'x%.0s' $(seq 250))
for name in 'what?' 'pipe|name' 'quote"d' 'trailing.' "$long"; do
  folder=$scratch/$name
  mkdir -p "$folder"
  printf '1 2 3 4 5\n' >"$folder/input.txt"
  (cd "$folder" && "$runner" "$program" >"$scratch/out" 2>"$scratch/err")
  status=$?
  checked=$((checked + 1))
  lines=$(wc -l <"$scratch/err")
  if [ "$status" -ne 125 ] || [ "$lines" -ne 1 ] || [ -s "$scratch/out" ] \
      || ! grep -q '^wine-run.sh: ' "$scratch/err" || [ -e "$folder/output.txt" ]; then
    echo "FAILED ${name:0:20}: exit $status, $lines lines on standard error" >&2
    cat "$scratch/err" >&2
    failures=$((failures + 1))
  fi
done

plain=$scratch/plain
mkdir -p "$plain"
printf '1 2 3 4 5\n' >"$plain/input.txt"
checked=$((checked + 1))
if ! (cd "$plain" && "$runner" "$program" >/dev/null 2>&1) || [ ! -s "$plain/output.txt" ]; then
  echo "FAILED plain folder: the program did not run there" >&2
  failures=$((failures + 1))
fi

echo "$((checked - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
