#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Converts the bundled example slide with a built sld2dxf and renders the
# drawing to docs/example.png, the README's picture:
#   docs/render-example.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/sld2dxf" examples/house "$work/house"
/usr/bin/python3 docs/render_example.py "$work/house.DXF" docs/example.png \
  --title "examples/house.sld, converted by sld2dxf"
