#!/usr/bin/env bash
# Runs a Windows program under Wine, in a prefix of its own for each user,
# with a Wine server that holds none of the caller's descriptors: a server
# started by wine itself would inherit them, and a ctest or ninja pipe it
# holds keeps the caller waiting.
set -eu
# Wine wants the prefix's parent to be the user's own.
own=${TMPDIR:-/tmp}/vecdouble-wine-$(id -u)
mkdir -p "$own"
export WINEPREFIX=$own/prefix
export WINEARCH=win32 WINEDEBUG=-all
# Wine keeps files of its own under HOME, which another user's may deny.
if [ ! -w "${HOME:-/nonexistent}" ]; then
  export HOME=$own/home
  mkdir -p "$HOME"
fi
# A fault that the program declines must not start the debugger, which
# prints its findings on standard output.
export WINEDLLOVERRIDES=winedbg.exe=d

detached() {
  local fd
  for fd in /proc/$$/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  exec setsid "$@" </dev/null >/dev/null 2>&1
}

if [ ! -e "$WINEPREFIX/.vecdouble-ready" ] || ! wineserver -k0 >/dev/null 2>&1; then
  (
    flock 9
    if [ ! -e "$WINEPREFIX/.vecdouble-ready" ]; then
      (detached wineboot -i) || true
      wineserver -w
      touch "$WINEPREFIX/.vecdouble-ready"
    fi
    wineserver -k0 >/dev/null 2>&1 || (detached wineserver -p)
  ) 9>"$own/lock"
fi
exec wine "$@"
