#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a project of its own against the installed CMake package and runs it:
# consumer_test.sh PREFIX SCRATCH
set -euo pipefail
. "$(dirname "$0")/common.sh"
prefix=$1 scratch=$2

check_consumer "$prefix" "$scratch"
echo "the consumer drew its line through sld2dxf::dxf_file"
