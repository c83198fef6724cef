#!/usr/bin/env bash
# Runs a Windows program under Wine, in a prefix of its own for each user
# (or for each user of a test run, with VECDOUBLE_WINE_DIR set),
# with a Wine server that holds none of the caller's descriptors: a server
# started by wine itself would inherit them, and a ctest or ninja pipe it
# holds keeps the caller waiting.
set -eu

# Wine starts a program in C:\windows when it cannot enter the current
# folder, and the program would then read and write the files there.
refuse() {
  echo "wine-run.sh: Wine cannot enter the current folder: $1" >&2
  exit 125
}
here=$(pwd -P)
windows_path="Z:${here//\//\\}"
[ "${#windows_path}" -lt 259 ] \
  || refuse "its Windows path has ${#windows_path} characters, more than 258"
case $here in
  *[\*\?\<\>\|\"]*) refuse 'its path holds one of * ? < > | "' ;;
esac
case $here/ in
  *./*) refuse "a name in its path ends with a dot" ;;
esac
# Wine wants the prefix's parent to be the user's own. A test run gives
# each of its users a folder of its own in VECDOUBLE_WINE_DIR.
if [ -n "${VECDOUBLE_WINE_DIR:-}" ]; then
  own=$VECDOUBLE_WINE_DIR/$(id -u)
else
  own=${TMPDIR:-/tmp}/vecdouble-wine-$(id -u)
fi
# Wine 10 crashes as it starts wherever TMPDIR is set at all ("free():
# invalid pointer"); without it the server makes its socket in
# /tmp/.wine-UID, a folder it refuses to use unless the user owns it alone.
unset TMPDIR
mkdir -p "$own"
export WINEPREFIX=$own/prefix
export WINEARCH=win32 WINEDEBUG=-all
# Wine keeps files of its own under HOME, which another user's may deny.
if [ ! -w "${HOME:-/nonexistent}" ]; then
  export HOME=$own/home
  mkdir -p "$HOME"
fi
# A fault that the program declines must not start the debugger, which
# prints its findings on standard output; nor may Wine's desktop
# integration write menus, icons and file types into the user's HOME.
export WINEDLLOVERRIDES='winedbg.exe=d;winemenubuilder.exe=d'

# Runs a command in a session of its own, with no descriptor of this script's
# but standard input, output and error, which go nowhere.
detached() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  exec setsid "$@" </dev/null >/dev/null 2>&1
}

# Until the server answers, wine would start one of its own, which would
# inherit this script's descriptors.
await_server() {
  local tries
  for tries in $(seq 200); do
    wineserver -k0 >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

if [ ! -e "$WINEPREFIX/.vecdouble-ready" ] || ! wineserver -k0 >/dev/null 2>&1; then
  (
    flock 9
    if [ ! -e "$WINEPREFIX/.vecdouble-ready" ]; then
      (detached --wait wineboot -i) || true
      wineserver -w
      touch "$WINEPREFIX/.vecdouble-ready"
    fi
    if ! wineserver -k0 >/dev/null 2>&1; then
      (detached --fork wineserver -p)
      await_server
      # Wine's services, which the first program would start otherwise,
      # with its descriptors.
      (detached --wait wineboot) || true
    fi
  ) 9>"$own/lock"
fi
exec wine "$@"
