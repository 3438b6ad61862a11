#!/usr/bin/env bash
# Makes docs/inkscape.md's pictures: the dialog, shot on a virtual display,
# and the example before and after the extension, as Inkscape renders them.
#   inkscape/docs_pictures.sh BUILD_DIR OUT_DIR
# Needs Inkscape, Xvfb, xdotool and ImageMagick (setup.sh --inkscape --bench).
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
example=$here/tests/documents/nested.svg
work=$(mktemp -d)
xvfb_pid=
inkscape_pid=
cleanup() {
  [ -n "$inkscape_pid" ] && kill "$inkscape_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/profile"
cp -r "$build/inkscape/extension" "$work/profile/extensions"
export INKSCAPE_PROFILE_DIR=$work/profile BEVEL_RENDER=$build/cli/bevel-render
# Inkscape runs the python3 on PATH; the system's has inkex's lxml.
export PATH=/usr/bin:$PATH

# Before and after, side by side, as Inkscape itself draws the page.
PYTHONPATH=$(inkscape --system-data-directory)/extensions \
  python3 "$build/inkscape/extension/bevel_render.py" --id=badge --id=ring --id=word \
  --style=arc --band=4 --result=replace "$example" >"$work/after.svg"
for name in before after; do
  source=$example
  [ "$name" = after ] && source=$work/after.svg
  inkscape --export-type=png --export-dpi=96 --export-background=white \
    --export-filename="$work/$name.png" "$source" 2>/dev/null
done
convert "$work/before.png" "$work/after.png" -bordercolor '#888' -border 1 +append -strip \
  "$out/inkscape-before-after.png"

# The dialog: Inkscape opens it for an extension's action with its
# settings; without a window manager it sits at the top left corner, over
# the window.  xdotool ticks its live preview, which draws the bevel on the
# canvas beside it.
# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
inkscape --with-gui --actions="select-by-id:badge,ring,word;org.bevel.render" \
  "$example" >/dev/null 2>&1 &
inkscape_pid=$!
sleep 15
xdotool mousemove 24 437 click 1
sleep 8
import -window root "$work/screen.png"
convert "$work/screen.png" -crop 910x492+0+0 +repage -strip "$out/inkscape-dialog.png"
ls -l "$out"/inkscape-*.png
