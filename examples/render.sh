#!/usr/bin/env bash
# Renders the pictures in examples/ (shown in the README) with a built
# bevel-render.  The tests render them again and compare their pixels with
# the committed files.
#   examples/render.sh BEVEL_RENDER [OUTPUT_DIR]
set -euo pipefail
render=${1:?usage: render.sh BEVEL_RENDER [OUTPUT_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here}

# The committed pictures are zlib's default compression, so that rendering
# them again leaves the files as they are unless a pixel changed.
draw() { "$render" --compression default "$@"; }

draw --gallery --demo star --band 16 -o "$out/gallery.png"
draw --text "Bevel" --size 160 --style 1 --band 18 --azimuth 135 --tilt 30 -o "$out/text.png"
for shape in heart arrow badge; do
  draw --shape "$here/shapes/$shape.json" --style shallow-arc --band 16 -o "$out/$shape.png"
done
# The ridges compare one sample with four: white and black laid over the face
# at full strength show the antialiasing plainest, so they keep that light.
plain=(--highlight-mode normal --highlight-opacity 100 --shadow-mode normal --shadow-opacity 100
  --azimuth 45 --tilt 30)
draw --shape "$here/shapes/ridges.json" --band 12 --samples 1 --zoom 8 "${plain[@]}" \
  -o "$out/ridges-1.png"
draw --shape "$here/shapes/ridges.json" --band 12 --zoom 8 "${plain[@]}" -o "$out/ridges-4.png"
draw --shape "$here/shapes/badge.json" --style shallow-arc --band 16 --depth 140 --soften 2 \
  --highlight-mode screen --highlight-opacity 80 --shadow-mode multiply --shadow-opacity 70 \
  --background '#efe9dc' -o "$out/controls.png"
# The glass look: no face, only the bevel's light and shade over the backdrop.
draw --demo star --fill-opacity 0 --band 16 --background '#c04020' -o "$out/glass.png"
draw --band-gallery --shape "$here/shapes/corners.json" --band 16 --tilt 50 -o "$out/bands.png"
draw --text "Outer" --size 110 --placement outer --band 10 --style quarter-arc-out \
  --background '#e8e0c8' --face '#3a6fc4' -o "$out/outer.png"
draw --gloss-gallery --demo rounded-rect --style arc --band 26 --scale 0.75 -o "$out/gloss.png"
draw "$here/shapes/logo.svg" --style arc --band 10 --azimuth 120 --face "#d94f30" -o "$out/logo.png"
draw --text 'WAVE office\nخط عربي' --font "DejaVu Serif:bold" --size 96 --align center \
  --line-height 1.15 --style shallow-arc --band 7 --face rebeccapurple \
  --highlight "rgb(255 255 255 / 80%)" -o "$out/lines.png"
