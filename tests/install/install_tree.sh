#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks what it put there and runs
# the installed program: install_tree.sh CMAKE BUILD_DIR PREFIX
set -euo pipefail
. "$(dirname "$0")/common.sh"
cmake_command=$1 build_dir=$2 prefix=$3

rm -rf "$prefix"
"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$prefix.log" ||
  fail "cmake --install failed: $(cat "$prefix.log")"
check_layout "$prefix"
check_program "$prefix/$SLD2DXF_BINDIR/sld2dxf" "$prefix.run"
echo "installed into $prefix"
