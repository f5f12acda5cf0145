#!/usr/bin/env bash
# Checks that a crash address in the shipped program can be symbolised: the
# program's debug link names a debug file beside it, that file holds the
# debug information of this very build (the same code at the same
# addresses), and it maps WinMain's address to framework/winmain.cpp.
#
#   check-symbols.sh <objdump> <nm> <addr2line> <exe>
set -euo pipefail

objdump=$1
nm=$2
addr2line=$3
file=$4
problems=()

# .gnu_debuglink holds the file name, a zero, padding and a CRC; objdump
# shows it as lines of an address, up to four hex words and the text.
hex=$({ "$objdump" -s -j .gnu_debuglink "$file" 2>/dev/null || true; } |
  awk '/^ [0-9a-f]+ / {
    for (i = 2; i <= 5 && i < NF && $i ~ /^[0-9a-f]+$/ && length($i) <= 8; i++) printf "%s", $i
  }')
# shellcheck disable=SC2001 # every pair of hex digits becomes \xHH
link=$(printf '%b' "$(sed 's/../\\x&/g' <<<"$hex")" | tr '\0' '\n' | sed -n 1p)
debug=$(dirname "$file")/$link
if [ -z "$link" ]; then
  problems+=("no debug link")
elif [ ! -f "$debug" ]; then
  problems+=("the debug link names $link, which is not beside the program")
else
  layout() { "$1" -h "$2" | awk '$2 == ".text" || $2 == ".rdata" || $2 == ".data" { print $2, $3, $4 }'; }
  [ "$(layout "$objdump" "$file")" = "$(layout "$objdump" "$debug")" ] ||
    problems+=("$link describes another build: its sections differ from the program's")
  debug_sections=$("$objdump" -h "$debug")
  grep -q ' \.debug_info ' <<<"$debug_sections" || problems+=("$link holds no debug information")
  address=$("$nm" "$debug" 2>/dev/null | awk '$3 ~ /^_?WinMain(@16)?$/ && !found++ { print $1 }')
  place=
  [ -z "$address" ] || place=$("$addr2line" -e "$debug" "0x$address")
  case "$place" in
    */framework/winmain.cpp:[0-9]*) ;;
    *) problems+=("WinMain (${address:-not found}) is not symbolised to framework/winmain.cpp: '${place}'") ;;
  esac
fi

if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAIL %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: $link beside the program; WinMain at 0x$address is $place"
