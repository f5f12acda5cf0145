#!/usr/bin/env bash
# Checks a Windows program as it ships, as `objdump` shows it, stripped of its
# symbols and debug information, at most <max bytes> long, and needing no
# other DLL than Windows' own (the C++ runtime, libgcc and winpthread are
# linked in). By kind:
# - program: the 32-bit product, an i386 executable for the Windows GUI
#   subsystem that delay-loads exactly ZETPWMInit and ZETPWM from
#   R412_PWM_SDK.dll (the system's loader does not load it: the program
#   loads it itself, from its own folder);
# - pwmctl: a console program of the build's machine (<format>) that names
#   nothing of R412_PWM_SDK.dll and whose manifest asks for the invoker's
#   rights.
# Both import SetDefaultDllDirectories, which they call first.
#
#   check-exe.sh <objdump> <exe> <max bytes> [program|pwmctl [<format>]]
set -euo pipefail

objdump=$1
file=$2
max_bytes=$3
kind=${4:-program}
wanted_format=${5:-pei-i386}
headers=$("$objdump" -p "$file")
problems=()

format=$(sed -n 's/.*file format //p' <<<"$headers" | head -n 1)
[ "$format" = "$wanted_format" ] || problems+=("machine: $format, not $wanted_format")

subsystem=$(awk '$1 == "Subsystem" { print $2 }' <<<"$headers")
if [ "$kind" = pwmctl ]; then
  [ "$subsystem" = 00000003 ] || problems+=("subsystem: ${subsystem:-none}, not 00000003 (Windows console)")
else
  [ "$subsystem" = 00000002 ] || problems+=("subsystem: ${subsystem:-none}, not 00000002 (Windows GUI)")
fi

# Each import table is "DLL Name: <dll>", a heading, then one line per
# function ("<vma> <hint> <name>") up to a blank line.
imports=$(awk '
  /^\tDLL Name: / { dll = $3; print "dll", dll; next }
  dll != "" && NF == 0 { dll = ""; next }
  dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print "function", dll, $3 }
' <<<"$headers")

sdk_functions=$(awk '$1 == "function" && tolower($2) == "r412_pwm_sdk.dll" { print $3 }' <<<"$imports" | sort | xargs)
[ -z "$sdk_functions" ] || problems+=("imports from R412_PWM_SDK.dll at load: '${sdk_functions}', not none")
# A delay-load's names lie in the import data beside the imports' own, but
# the import tables do not list them.
objcopy=${objdump%objdump}objcopy
idata_strings=$("$objcopy" -O binary --only-section=.idata "$file" /dev/stdout 2>/dev/null | strings -n 4 || true)
delayed=$(grep -xE 'ZETPWM|ZETPWMInit|R412_PWM_SDK\.dll' <<<"$idata_strings" | sort -u | xargs || true)
if [ "$kind" = pwmctl ]; then
  [ -z "$delayed" ] || problems+=("delay-loads from R412_PWM_SDK.dll: '$delayed', not none")
  # The manifest is kept as it was written, so its text is in the file.
  grep -aq 'requestedExecutionLevel level="asInvoker"' "$file" ||
    problems+=("manifest: no requestedExecutionLevel asInvoker")
else
  [ "$delayed" = "R412_PWM_SDK.dll ZETPWM ZETPWMInit" ] ||
    problems+=("delay-loads from R412_PWM_SDK.dll: '$delayed', not 'R412_PWM_SDK.dll ZETPWM ZETPWMInit'")
fi
awk '$1 == "function" && tolower($2) == "kernel32.dll" && $3 == "SetDefaultDllDirectories" { found = 1 } END { exit !found }' \
  <<<"$imports" || problems+=("no SetDefaultDllDirectories from KERNEL32.dll")

windows_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ntdll.dll ole32.dll
  oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll ws2_32.dll "
dlls=$(awk '$1 == "dll" { print $2 }' <<<"$imports")
for dll in $dlls; do
  lower=${dll,,}
  [ "$lower" = r412_pwm_sdk.dll ] && continue
  case "$windows_dlls" in
    *" $lower "* | *" $lower"$'\n'*) ;;
    *) problems+=("needs $dll, which Windows does not have (link it statically)") ;;
  esac
done

debug_sections=$("$objdump" -h "$file" | awk '$2 ~ /^\.debug/ { print $2 }' | xargs)
[ -z "$debug_sections" ] || problems+=("not stripped: debug information inside ($debug_sections)")
symbols=$("$objdump" -t "$file")
grep -qx 'no symbols' <<<"$symbols" || problems+=("not stripped: a symbol table inside")

size=$(stat -c %s "$file")
echo "size: $size bytes (at most $max_bytes)"
[ "$size" -le "$max_bytes" ] || problems+=("size: $size bytes, more than $max_bytes")

if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAIL %s\n' "${problems[@]}"
  exit 1
fi
others=$(grep -vix r412_pwm_sdk.dll <<<"$dlls" | xargs)
if [ "$kind" = pwmctl ]; then
  echo "ok: $format, Windows console, asInvoker, DLLs: $others; stripped, $size bytes"
else
  echo "ok: $format, Windows GUI, ZETPWM and ZETPWMInit delay-loaded from R412_PWM_SDK.dll, other DLLs: $others; stripped, $size bytes"
fi
