#!/usr/bin/env bash
# Makes the release with CPack, as `cpack --preset <win32|win64>` does, into
# a folder of its own, and checks it: the program zip holds exactly the
# program, pwmctl and README.txt, the symbols zip exactly their debug files
# and the installer's helper's, all as built (the programs stripped, the pe
# checks say so), and no stand-in SDK; beside them the installer. (What the
# installer does, the installer's rows under Wine show.)
#
#   check-zips.sh <cmake> <cpack> <build dir> <work dir> <release name> <program> <pwmctl>
set -euo pipefail
export LC_ALL=C  # the order of the listings

cmake=$1
cpack=$2
build=$3
work=$4
name=$5
program=$6
pwmctl=$7

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}

made=$(find "$work" -mindepth 1 -maxdepth 1 \( -name '*.zip' -o -name '*.exe' -o -name '*-winget' \) -printf '%f\n' | sort | xargs)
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

check_zip "$name.zip" "R412_PWM_Utility.exe README.txt pwmctl.exe"
check_zip "$name-symbols.zip" "R412_PWM_Utility.debug pwmctl.debug pwmsetup.debug"
[ "$made" = "$name-setup.exe $name-symbols.zip $name-winget $name.zip" ] || problems+=("CPack made '$made'")
if [ -f "$work/$name-setup.exe" ]; then
  echo "$name-setup.exe: $(stat -c %s "$work/$name-setup.exe") bytes"
  # NSIS's header and the version resource the script gives it.
  grep -aq 'Nullsoft' "$work/$name-setup.exe" || problems+=("$name-setup.exe is no NSIS installer")
fi

unpacked=$work/$name
symbols=$work/$name-symbols
for built in "$program" "$pwmctl"; do
  exe=$(basename "$built")
  debug=${exe%.exe}.debug
  if [ -f "$unpacked/$exe" ]; then
    cmp -s "$unpacked/$exe" "$built" || problems+=("the zip's $exe is not the one built")
  fi
  if [ -f "$symbols/$debug" ]; then
    cmp -s "$symbols/$debug" "$(dirname "$built")/$debug" || problems+=("the symbols zip's $debug is not the one built")
  fi
done
if [ -f "$unpacked/README.txt" ]; then
  first=$(sed -n 1p "$unpacked/README.txt" | tr -d '\r')
  [[ $first == "R412 PWM Control "[0-9]* ]] || problems+=("README.txt starts with '$first'")
  grep -q "$name-symbols.zip holds" "$unpacked/README.txt" || problems+=("README.txt does not name $name-symbols.zip")
fi

# winget: one manifest of each type, the same package and version in each.
version=${name#R412_PWM_Control-}
version=${version%-win*}
case $name in
  *-win64) architecture=x64 ;;
  *) architecture=x86 ;;
esac
winget=$work/$name-winget
# field <manifest> <key>: the first value of that key, "- " of a list item or
# not, without quotes.
field() { sed -n "s/^ *\(- \)\{0,1\}$2: *//p" "$winget/$1" | head -n 1 | tr -d "'\""; }
expect() {
  local manifest=$1 key=$2 wanted=$3 seen
  seen=$(field "$manifest" "$key")
  [ "$seen" = "$wanted" ] || problems+=("$manifest: $key is '$seen', not '$wanted'")
}
manifests=$(find "$winget" -maxdepth 1 -type f -printf '%f\n' 2>/dev/null | sort | xargs)
if [ "$manifests" != "R412.PWMControl.installer.yaml R412.PWMControl.locale.en-US.yaml R412.PWMControl.yaml" ]; then
  problems+=("$name-winget holds '$manifests'")
else
  for manifest in R412.PWMControl.yaml R412.PWMControl.installer.yaml R412.PWMControl.locale.en-US.yaml; do
    expect $manifest PackageIdentifier R412.PWMControl
    expect $manifest PackageVersion "$version"
    expect $manifest ManifestVersion 1.10.0
  done
  expect R412.PWMControl.yaml ManifestType version
  expect R412.PWMControl.yaml DefaultLocale en-US
  expect R412.PWMControl.locale.en-US.yaml ManifestType defaultLocale
  expect R412.PWMControl.locale.en-US.yaml PackageLocale en-US
  expect R412.PWMControl.locale.en-US.yaml PackageName "R412 PWM Control"
  expect R412.PWMControl.installer.yaml ManifestType installer
  expect R412.PWMControl.installer.yaml InstallerType nullsoft
  expect R412.PWMControl.installer.yaml Scope machine
  expect R412.PWMControl.installer.yaml ElevationRequirement elevatesSelf
  expect R412.PWMControl.installer.yaml UpgradeBehavior install
  expect R412.PWMControl.installer.yaml Architecture $architecture
  expect R412.PWMControl.installer.yaml InstallerSha256 "$(sha256sum "$work/$name-setup.exe" | cut -d ' ' -f 1 | tr a-f A-F)"
  url=$(field R412.PWMControl.installer.yaml InstallerUrl)
  [[ $url == https://*/$name-setup.exe ]] || problems+=("InstallerUrl '$url' does not name $name-setup.exe")
  echo "$name-winget: $manifests"
fi

if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAIL %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: $name.zip, $name-symbols.zip, $name-setup.exe and its winget manifests"
