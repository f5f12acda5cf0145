#!/usr/bin/env bash
# scripts/with-vnc: the command runs on a display that a VNC viewer reaches
# on the printed local port, only with a password, and only from this
# machine; the server is gone when the command ends, whose exit status
# with-vnc returns.
#
#   with-vnc-test.sh <with-vnc>
set -euo pipefail

with_vnc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems=()

# Inside: a viewer's first steps. The server names its protocol version; a
# viewer answers with its own and gets the security types on offer: a count,
# then one byte each (2 is the VNC password).
status=0
# shellcheck disable=SC2016 # the inner script expands its own variables
"$with_vnc" bash -c '
  echo "port $R412_VNC_PORT display $DISPLAY"
  exec 3<>"/dev/tcp/127.0.0.1/$R412_VNC_PORT"
  echo "version $(head -c 12 <&3)"
  printf "RFB 003.008\n" >&3
  echo "security $(head -c 2 <&3 | od -An -tu1 | xargs)"
  exec 3<&-
  # Another address of this machine, if it has one, is refused.
  address=$(hostname -I 2>/dev/null | awk "{ print \$1 }")
  if [ -n "$address" ]; then
    if (exec 4<>"/dev/tcp/$address/$R412_VNC_PORT") 2>/dev/null; then echo "outside open"; else echo "outside refused"; fi
  fi
  exit 7
' >"$work/out" 2>&1 || status=$?
cat "$work/out"

port=$(sed -n 's/^port \([0-9]*\) .*/\1/p' "$work/out")
[ "$status" = 7 ] || problems+=("exit status $status, not the command's 7")
[ -n "$port" ] || problems+=("the command did not learn the port")
grep -q "^viewer to localhost::$port (host localhost, port $port) with the password [0-9a-f]\{8\}$" "$work/out" ||
  problems+=("no connection details for port $port printed")
grep -qx 'version RFB 003.008' "$work/out" || problems+=("no VNC server on the port")
grep -qx 'security 1 2' "$work/out" || problems+=("the server offers other than password security")
! grep -qx 'outside open' "$work/out" || problems+=("the server is reachable from other machines")
if [ -n "$port" ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  problems+=("port $port still open after the command ended")
fi

if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAIL %s\n' "${problems[@]}"
  exit 1
fi
echo "ok"
