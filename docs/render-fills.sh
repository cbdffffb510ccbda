#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Converts the north arrow of the fill test slides with a built slb2dxf,
# without and with /F, and renders both to docs/fills.png, the README's
# picture of /F:
#   docs/render-fills.sh [BUILD_DIR]     (default: build; the tests built too)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/tests/readers/make_fill_slides" "$work"
"$build_dir/slb2dxf" "$work/FILLS" NORTH /D "$work/plain" >/dev/null
"$build_dir/slb2dxf" "$work/FILLS" NORTH /F /D "$work/filled" >/dev/null
/usr/bin/python3 docs/render_fills.py "$work/plain/NORTH.DXF" "$work/filled/NORTH.DXF" \
  docs/fills.png
