#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the bundled examples with a built sld2svg and writes the screenshot of
# their gallery to docs/gallery.png, the README's picture, by the command that
# the picture test runs:
#   docs/render-gallery.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tests/browser/check_pictures.py "$build_dir/sld2svg" examples fuzz/corpus \
  "$work" --screenshot docs/gallery.png
