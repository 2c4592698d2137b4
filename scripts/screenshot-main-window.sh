#!/bin/sh
# Remakes docs/main-window.png: the real program, offscreen, with a few sample
# photos loaded through a file-open request and an hour offset typed in. The
# probe plugin built with the tests opens the folder, types, grabs the window
# and closes it. Usage: scripts/screenshot-main-window.sh [build folder]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target horalto horalto_probe make_sample_photos -j4 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/horalto-shot.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
photos="$work/photos"
"$build/tests/boot/make_sample_photos" "$photos" 6

# Recording times a camera would have written, one of them with a time zone.
n=0
for f in "$photos"/*.JPG; do
    n=$((n + 1))
    exiftool -q -overwrite_original "-ExifIFD:DateTimeOriginal=2024:07:0$n 1$n:2$n:3$n" \
        "-ExifIFD:CreateDate=2024:07:0$n 1$n:2$n:3$n" "$f"
done
exiftool -q -overwrite_original "-IPTC:DateCreated=2024:07:02" "-IPTC:TimeCreated=12:22:32+02:00" "$photos/IMG_4714.JPG"

mkdir -p "$work/home" "$work/config/Quorvane" "$work/runtime" "$root/docs"
chmod 700 "$work/runtime"
printf '[General]\nlang=en\n' > "$work/config/Quorvane/Horalto.conf"

HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$build/tests/boot/plugins" \
HORALTO_PROBE_OPEN="$photos" HORALTO_PROBE_HOURS=2 HORALTO_PROBE_GRAB="$root/docs/main-window.png" \
    "$build/app/horalto" -plugin horalto_probe 2>&1 | grep '^probe: grab' || true

test -s "$root/docs/main-window.png" && echo "wrote docs/main-window.png"
