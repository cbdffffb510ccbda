#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix, checks what it put there and runs
# the installed programs: install_tree.sh BUILD_DIR PREFIX
set -euo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 prefix=$2

rm -rf "$prefix"
"$SLD2DXF_CMAKE" --install "$build_dir" --prefix "$prefix" >"$prefix.log" ||
  fail "cmake --install failed: $(cat "$prefix.log")"
check_installed "$prefix" "$prefix"
echo "installed into $prefix"
