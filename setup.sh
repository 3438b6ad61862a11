#!/usr/bin/env bash
# Installs the Debian packages that building and testing this project needs,
# and nothing else.  Run as root (or through sudo); packages already present
# are left alone, so it is quick the second time.
#
#   ./setup.sh          everything: the native build, its tests and every preset
set -euo pipefail

# The library, its native build and its tests.
packages=(cmake g++ make libgtest-dev python3 pkg-config)
# The sine and cosine check judges its differences with mpmath.
packages+=(python3-mpmath)
# The benchmark and its baselines (its smoke run is one of the tests).
packages+=(libbenchmark-dev libcairo2-dev libpixman-1-dev)
# The 32-bit x86 Linux build, the Windows cross build and wine to run its
# tests.
packages+=(gcc-multilib g++-multilib g++-mingw-w64-i686 wine wine32:i386)
# The reference host, bevel-render: fonts, PNG, argument parser, JSON, and
# Boost's header-only polygon library for the fill rules.
packages+=(libfreetype-dev fonts-dejavu-core libpng-dev libcli11-dev nlohmann-json3-dev)
packages+=(libboost-dev)
# zlib's own header for bevel-render's PNG compression strategy (libpng-dev
# pulls it in; named here because we include it).
packages+=(zlib1g-dev)
# The whole-picture benchmark's baseline: ImageMagick's convert.
packages+=(imagemagick)
# The Python package bevel: pybind11 and the interpreter's headers to build
# it, numpy at run time, pytest, Pillow and Dask's distributed for its tests,
# setuptools, pip and venv for `pip install --no-build-isolation .`.
packages+=(pybind11-dev python3-dev python3-numpy python3-pytest python3-pil python3-distributed
           python3-setuptools python3-pip python3-venv)
# bevel-render's SVG files (XML parser), text shaping and font lookup; the
# serif family for --font examples and the tests' fallback between fonts.
packages+=(libpugixml-dev libharfbuzz-dev libfontconfig-dev fonts-dejavu-extra)
# The fuzzing build and the signed-overflow build (clang, its sanitizer and
# libFuzzer runtimes).
packages+=(clang libclang-rt-14-dev)
# The WebAssembly build and its page: emscripten (node-acorn for its
# optimiser), node, the fonts the page ships, and Chromium for the browser
# test (puppeteer-core, from npm with the build, drives it).  npm comes with
# some node builds; Debian's npm is added where it does not.
packages+=(emscripten node-acorn nodejs fonts-dejavu-core chromium)
command -v npm >/dev/null 2>&1 || packages+=(npm)

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi

# wine32 is an i386 package.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  needs_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ -n "${needs_update:-}" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -q -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
