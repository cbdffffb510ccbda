#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, checks its fields, unpacks it into a scratch root
# and uses everything it holds from there: package_test.sh BUILD_DIR SCRATCH
set -euo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 scratch=$2

rm -rf "$scratch" && mkdir -p "$scratch"
"$SLD2DXF_CPACK" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" \
  >"$scratch/cpack.log" 2>&1 || fail "cpack failed: $(cat "$scratch/cpack.log")"
packages=("$scratch"/out/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] ||
  fail "cpack made no single .deb: $(ls "$scratch/out")"
package=${packages[0]}
architecture=$(dpkg --print-architecture)
[ "$(basename "$package")" = "sld2dxf_${SLD2DXF_VERSION}_${architecture}.deb" ] ||
  fail "unexpected package file name $(basename "$package")"

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = sld2dxf ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$SLD2DXF_VERSION" ] || fail "Version is $(field Version)"
[ "$(field Section)" = graphics ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is $(field Architecture)"
[[ "$(field Maintainer)" == *'<'*'@'*'>' ]] || fail "Maintainer is '$(field Maintainer)'"
# A static program needs no package at run time; a dynamic one at least the C library.
if [ "$SLD2DXF_PROGRAM_LINKAGE" = static ]; then
  [ -z "$(field Depends)" ] || fail "Depends of a static program is '$(field Depends)'"
else
  [[ "$(field Depends)" == *libc6* ]] || fail "Depends is '$(field Depends)'"
fi

dpkg -x "$package" "$scratch/root"
check_installed "$scratch/root/usr" "$scratch/root"
check_man_pages "$scratch/root/usr" "$scratch"
check_consumer "$scratch/root/usr" "$scratch/consumer"
echo "$(basename "$package") installs working programs: $SLD2DXF_PROGRAMS"
