#!/usr/bin/env bash
# Installs the Debian packages that building and testing this project needs,
# and nothing else.  Run as root (or through sudo); packages already present
# are left alone, so it is quick the second time.  `./setup.sh --help` lists
# the groups.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: ./setup.sh [--all | GROUP...]

Without options: what the default preset builds and tests: the library,
bevel-render, the Python module bevel and their tests.
  --bench   the benchmarks and their smoke tests: Google Benchmark, cairo,
            pixman, ImageMagick
  --trig    mpmath, which judges the sine and cosine check's differences
            (without it the test compares digests only)
  --pip     setuptools, pip and venv, for pip install --no-build-isolation .
  --dask    Dask's distributed, for the Dask example and its test
  --cross   the i386 and windows presets: multilib, mingw-w64, wine
  --fuzz    the fuzz and trapv presets: clang and its runtimes
  --web     the web preset: emscripten, node, npm, Chromium
  --inkscape  the Inkscape extension's tests: Inkscape (with its inkex)
            and Xvfb; xdotool for the dialog's screenshot
  --all     every group above (the README's test command and .ci/run)
EOF
}

# The library, its native build and its tests (the model comparison and
# the layout checks are Python scripts; the installed-package test uses
# pkg-config).
default=(cmake g++ make pkg-config libgtest-dev python3)
# The host and bevel-render: fonts (FreeType, HarfBuzz, fontconfig), SVG
# files (pugixml), PNG (libpng; zlib's own header, since we include it),
# the argument parser, JSON, and Boost's header-only polygon library for the
# fill rules.  DejaVu Sans is the default font; the serif family is for
# --font examples and the tests' fallback between fonts.
default+=(libfreetype-dev libharfbuzz-dev libfontconfig-dev libpugixml-dev libpng-dev zlib1g-dev
          libcli11-dev nlohmann-json3-dev libboost-dev fonts-dejavu-core fonts-dejavu-extra)
# The Python module: pybind11 and the interpreter's headers to build it,
# numpy at run time, pytest and Pillow for its tests.
default+=(pybind11-dev python3-dev python3-numpy python3-pytest python3-pil)

declare -A groups
groups[bench]="libbenchmark-dev libcairo2-dev libpixman-1-dev imagemagick"
groups[trig]="python3-mpmath"
groups[pip]="python3-setuptools python3-pip python3-venv"
groups[dask]="python3-distributed"
# wine32 is an i386 package.
groups[cross]="gcc-multilib g++-multilib g++-mingw-w64-i686 wine wine32:i386"
groups[fuzz]="clang libclang-rt-14-dev"
# emscripten (node-acorn for its optimiser), node, and Chromium for the
# browser test (puppeteer-core, from npm with the build, drives it).  npm
# comes with some node builds; Debian's npm is added where it does not.
groups[web]="emscripten node-acorn nodejs chromium"
# Inkscape 1.2 ships inkex, which the extension and its tests import; Xvfb
# gives Inkscape's window a display for the test through its actions and
# for the screenshot in docs/inkscape.md, where xdotool ticks live preview.
groups[inkscape]="inkscape xvfb xdotool"
order=(bench trig pip dask cross fuzz web inkscape)

chosen=()
for arg in "$@"; do
  case "$arg" in
    -h|--help) usage; exit 0 ;;
    --all) chosen+=("${order[@]}") ;;
    --*) name=${arg#--}
         if [ -z "${groups[$name]+set}" ]; then
           echo "setup.sh: unknown option $arg" >&2; usage >&2; exit 2
         fi
         chosen+=("$name") ;;
    *) echo "setup.sh: unknown argument $arg" >&2; usage >&2; exit 2 ;;
  esac
done

packages=("${default[@]}")
for name in "${chosen[@]}"; do
  read -r -a more <<<"${groups[$name]}"
  packages+=("${more[@]}")
  if [ "$name" = web ] && ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
  fi
done

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi

if printf '%s\n' "${packages[@]}" | grep -q ':i386$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  needs_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ] || [ -n "${needs_update:-}" ]; then
  apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -q -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
