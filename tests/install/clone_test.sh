#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Clones the committed HEAD of the source tree under a directory that others
# cannot enter (mode 0700, as root's home is), runs the README's quick start
# there, then builds the end-to-end and fault tests and runs their cases that
# run a program as user 65534; as root none of them may be skipped for want of
# a place that user can reach: clone_test.sh SOURCE_DIR SCRATCH
set -euo pipefail
. "$(dirname "$0")/common.sh"
source_dir=$1 scratch=$2

if ! head=$("$SLD2DXF_GIT" -C "$source_dir" rev-parse --verify HEAD 2>/dev/null); then
  echo "SKIP: $source_dir is not a git checkout"
  exit 77
fi
rm -rf "$scratch" && mkdir -p "$scratch" && chmod 0700 "$scratch"
clone=$scratch/sld2dxf
# The work tree's uncommitted changes stay out: the clone is of HEAD.
"$SLD2DXF_GIT" clone --quiet --no-hardlinks "$source_dir" "$clone" >"$scratch/clone.log" 2>&1 &&
  "$SLD2DXF_GIT" -C "$clone" checkout --quiet --detach "$head" >>"$scratch/clone.log" 2>&1 ||
  fail "cannot clone $source_dir at $head: $(cat "$scratch/clone.log")"

# The README's quick start, as written, in the clone's own folder: it builds
# the programs alone and converts the bundled example.
quick_start=$(awk '/^## Quick start/ { section = 1 } section && /^```sh$/ { block = 1; next }
  block && /^```$/ { exit } block { print }' "$clone/README.md")
[ -n "$quick_start" ] || fail "the README has no quick start command"
(cd "$clone" && CMAKE_BUILD_PARALLEL_LEVEL=4 PATH=$(dirname "$SLD2DXF_CMAKE"):$PATH \
  bash -euo pipefail -c "$quick_start") >"$scratch/quick-start.log" 2>&1 ||
  fail "the README's quick start fails in the clone: $(tail -30 "$scratch/quick-start.log")"
grep -q 'Prevadim Slide examples/house.sld do DXF-souboru examples/house.DXF \.\.\..*100% Hotovo\.' \
  "$scratch/quick-start.log" || fail "the quick start converts nothing: $(tail -5 "$scratch/quick-start.log")"
# grep reads the whole drawing: with -q it would stop at the first LINE, and
# tr's next write would end it by SIGPIPE, which pipefail counts as a failure.
tr -d '\r' <"$clone/examples/house.DXF" | grep -x LINE >/dev/null ||
  fail "the quick start's examples/house.DXF holds no LINE"
[ ! -e "$clone/build/tests" ] || fail "the quick start configured the tests too"

# The tests of the unprivileged cases, in the same build tree.
"$SLD2DXF_CMAKE" -S "$clone" -B "$clone/build" -G "$SLD2DXF_GENERATOR" \
  -DCMAKE_CXX_COMPILER="$SLD2DXF_CXX_COMPILER" -DCMAKE_BUILD_TYPE=Release \
  -DSLD2DXF_BUILD_TESTS=ON -DSLD2DXF_INSTALL=OFF >"$scratch/configure.log" 2>&1 ||
  fail "the clone does not configure: $(cat "$scratch/configure.log")"
"$SLD2DXF_CMAKE" --build "$clone/build" --parallel 4 --target cli_test fault_test library_fault_test \
  >"$scratch/build.log" 2>&1 || fail "the clone does not build: $(tail -30 "$scratch/build.log")"

run_cases() {
  local test=$1 filter=$2 log=$scratch/${1##*/}.log
  (cd "$scratch" && "$clone/build/tests/$test" --gtest_filter="$filter") >"$log" 2>&1 ||
    fail "$test $filter failed in the clone: $(cat "$log")"
  grep -q '^\[  PASSED  \] [1-9]' "$log" || fail "$test ran none of $filter: $(cat "$log")"
  if [ "$(id -u)" -eq 0 ] && grep -q 'cannot reach\|cannot run' "$log"; then
    fail "$test skipped unprivileged cases in the clone: $(cat "$log")"
  fi
}
run_cases cli/cli_test 'RootDirectoryName.*'
run_cases faults/fault_test '*DxfNotCreated.*'
run_cases faults/library_fault_test '*FolderRefused.*'
echo "the unprivileged cases pass in a clone under $scratch (mode 0700)"
