# Sourced by the artefact checks. Runs PROGRAM (the words of its command)
# where input.txt is missing, resolves the report's location with ADDR2LINE
# (its command, up to its -e) in DEBUG, and fails unless it names ROUTINE and
# a file of the source tree SOURCE. Sets address, routine and file.
# Usage: check_report_source "ADDR2LINE ..." DEBUG ROUTINE SOURCE PROGRAM...
check_report_source() {
  local addr2line=$1 debug=$2 expected=$3 tree=$4 status=0 resolved
  shift 4
  rm -f input.txt
  "$@" >report || status=$?
  [ "$status" -eq 2 ]
  address=$(sed -n 's/^Runtime error 2 at //p' report | tr -d '\r')
  resolved=$($addr2line -e "$debug" "$address")
  routine=$(printf '%s\n' "$resolved" | sed -n 1p)
  file=$(printf '%s\n' "$resolved" | sed -n '2s/:[0-9?]*$//p')
  if [ "$routine" != "$expected" ] || [ ! -f "$tree/$file" ]; then
    printf 'the report of a missing input.txt gives %s, which resolves to\n%s\n' "$address" "$resolved"
    exit 1
  fi
}
