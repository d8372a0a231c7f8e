#!/bin/sh
# Renders first_screen.svg to a PNG with rsvg-convert (apt-get install librsvg2-bin).
# librsvg only loads <image> files from the preview's own folder or below, so the
# sprites are copied next to a rewritten copy of the preview in a scratch folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=${1:-"$here/first_screen.png"}
width=${2:-900}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/assets"
cp -r "$repo/assets/sprites" "$scratch/assets/"
sed 's#\.\./\.\./assets/#assets/#g' "$here/first_screen.svg" > "$scratch/first_screen.svg"
rsvg-convert -w "$width" "$scratch/first_screen.svg" -o "$out"
echo "wrote $out"
