#!/usr/bin/env bash
# The Wine prefixes of one run of the Windows tests, in DIR: one for each
# user the tests run as, each under DIR/UID, so that no other run's server
# or prefix is touched.
# Usage: wine_prefixes.sh set-up DIR   makes DIR, and DIR/65534 for the
#                                      unprivileged cases when run as root
#        wine_prefixes.sh stop DIR     stops the server of each prefix, as
#                                      its own user, and removes DIR and the
#                                      servers' folders
set -eu
action=$1 dir=$2
unprivileged=65534

case $action in
  set-up)
    mkdir -p "$dir"
    chmod 0755 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      mkdir -p "$dir/$unprivileged"
      chown "$unprivileged:$unprivileged" "$dir/$unprivileged"
    fi
    ;;
  stop)
    [ -d "$dir" ] || exit 0
    # Runs wineserver with ARGS for the prefix in OWN, as the user it belongs
    # to, for ten seconds at most, without TMPDIR, as wine-run.sh runs it.
    server() {
      local own=$1 uid
      shift
      uid=$(basename "$own")
      if [ "$uid" -eq "$(id -u)" ]; then
        env -u TMPDIR WINEPREFIX="$own/prefix" timeout 10 wineserver "$@"
      else
        env -u TMPDIR WINEPREFIX="$own/prefix" setpriv --reuid="$uid" --regid="$uid" \
          --clear-groups -- timeout 10 wineserver "$@"
      fi
    }
    # A server removes its socket as it ends; the prefix goes after it.
    for server_action in -k -w; do
      for own in "$dir"/*/; do
        if [ -d "$own/prefix" ]; then
          server "$own" "$server_action" 2>/dev/null || true
        fi
      done
    done
    # Wine leaves the server's folder, which it makes in a folder of its own
    # under /tmp and names for the prefix's device and inode.
    for own in "$dir"/*/; do
      [ -d "$own/prefix" ] || continue
      key=$(printf 'server-%x-%x' "$(stat -c %d "$own/prefix")" "$(stat -c %i "$own/prefix")")
      for folder in /tmp/wine-*/"$key"; do
        if [ -d "$folder" ] && [ "$(stat -c %u "$folder")" = "$(basename "$own")" ]; then
          rm -rf "$folder"
          rmdir "$(dirname "$folder")" 2>/dev/null || true
        fi
      done
    done
    rm -rf "$dir"
    ;;
  *)
    echo "usage: wine_prefixes.sh set-up|stop DIR" >&2
    exit 2
    ;;
esac
