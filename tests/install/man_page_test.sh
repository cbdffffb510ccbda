#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the installed manual pages: man_page_test.sh PREFIX SCRATCH
set -euo pipefail
. "$(dirname "$0")/common.sh"
prefix=$1 scratch=$2

rm -rf "$scratch" && mkdir -p "$scratch"
check_man_page "$prefix/$SLD2DXF_MANDIR/man1/sld2dxf.1" "$scratch/sld2dxf.1"
check_library_man_page "$prefix/$SLD2DXF_MANDIR/man1/slb2dxf.1" "$scratch/slb2dxf.1"
check_builder_man_page "$prefix/$SLD2DXF_MANDIR/man1/sld2slb.1" "$scratch/sld2slb.1"
check_picture_man_page "$prefix/$SLD2DXF_MANDIR/man1/sld2svg.1" "$scratch/sld2svg.1"
echo "the manual pages render"
