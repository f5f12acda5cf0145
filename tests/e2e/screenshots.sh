#!/usr/bin/env bash
# Photographs what users see of the real program under Wine: the tray menu
# with its check mark, the control panel, the panel with "PWM Enable"
# cleared, and the About box, as PNGs in build/screenshots/.
#
# The driver (r412_e2e --screenshots) walks the program to each sight, writes
# <name>.ready holding the area to crop around the window and waits;
# this script photographs the screen with ImageMagick's import and writes
# <name>.done. Runs in the Wine tests' prefix (build/win64/wineprefix) unless
# R412_WINEPREFIX names another: not while the Wine tests run in the same one.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

if ! command -v import >/dev/null; then
  echo "Installing imagemagick (for import)"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends imagemagick
fi

cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target r412_e2e

out=$root/build/screenshots
rm -rf "$out"
mkdir -p "$out"
export R412_WINEPREFIX=${R412_WINEPREFIX:-$root/build/win64/wineprefix}

# shellcheck disable=SC2016 # the inner script gets its values as arguments
scripts/with-display bash -c '
  root=$1 out=$2
  "$root/scripts/wine-run" --win64 "$root/build/win64/tests/e2e/r412_e2e.exe" \
    --program "Z:$root/build/win64/R412_PWM_Utility.exe" --work "Z:$root/build/win64/tests/e2e/work" \
    --screenshots "Z:$out" &
  driver=$!
  for shot in tray-menu control-panel pwm-enable-cleared about-box; do
    # The driver gets there within a minute or has given up.
    for _ in $(seq 600); do
      [ -e "$out/$shot.ready" ] || ! kill -0 $driver 2>/dev/null && break
      sleep 0.1
    done
    if [ ! -e "$out/$shot.ready" ]; then
      echo "the driver did not reach $shot" >&2
      break
    fi
    geometry=$(cat "$out/$shot.ready")
    import -window root -crop "$geometry" +repage "$out/$shot.png"
    rm "$out/$shot.ready"
    touch "$out/$shot.done"
    echo "$out/$shot.png"
  done
  status=0
  wait $driver || status=$?
  rm -f "$out"/*.done
  exit $status
' screenshots "$root" "$out"
