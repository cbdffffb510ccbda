#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the installed manual pages: man_page_test.sh PREFIX SCRATCH
set -euo pipefail
. "$(dirname "$0")/common.sh"
prefix=$1 scratch=$2

rm -rf "$scratch" && mkdir -p "$scratch"
check_man_pages "$prefix" "$scratch"
echo "the manual pages render"
