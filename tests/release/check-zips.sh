#!/usr/bin/env bash
# Makes the release zips with CPack, as `cpack --preset <win32|win64>` does,
# into a folder of its own, and checks them: the program zip holds exactly
# the program and README.txt, the symbols zip exactly the debug file, both as
# built (the program stripped, the pe checks say so), and no stand-in SDK.
#
#   check-zips.sh <cmake> <cpack> <build dir> <work dir> <release name> <program> <debug file>
set -euo pipefail

cmake=$1
cpack=$2
build=$3
work=$4
name=$5
program=$6
debug=$7

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}

made=$(find "$work" -maxdepth 1 -name '*.zip' -printf '%f\n' | sort | xargs)
problems=()
check_zip() {
  local zip=$1 expected=$2 listing
  if [ ! -f "$work/$zip" ]; then
    problems+=("no $zip")
    return
  fi
  listing=$(cd "$work" && "$cmake" -E tar tf "$zip" | sort | xargs)
  echo "$zip: $listing"
  [ "$listing" = "$expected" ] || problems+=("$zip holds '$listing', not '$expected'")
  mkdir -p "$work/${zip%.zip}"
  (cd "$work/${zip%.zip}" && "$cmake" -E tar xf "../$zip")
}

check_zip "$name.zip" "R412_PWM_Utility.exe README.txt"
check_zip "$name-symbols.zip" "R412_PWM_Utility.debug"
[ "$made" = "$name-symbols.zip $name.zip" ] || problems+=("CPack made '$made'")

unpacked=$work/$name
if [ -f "$unpacked/R412_PWM_Utility.exe" ]; then
  cmp -s "$unpacked/R412_PWM_Utility.exe" "$program" || problems+=("the zip's program is not the one built")
  first=$(sed -n 1p "$unpacked/README.txt" | tr -d '\r')
  [[ $first == "R412 PWM Control "[0-9]* ]] || problems+=("README.txt starts with '$first'")
fi
if [ -f "$work/$name-symbols/R412_PWM_Utility.debug" ]; then
  cmp -s "$work/$name-symbols/R412_PWM_Utility.debug" "$debug" || problems+=("the symbols zip's debug file is not the one built")
fi

if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAIL %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: $name.zip and $name-symbols.zip"
