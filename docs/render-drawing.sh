#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a mixed drawing with ezdxf, its slide with a built dxf2sld and the
# slide's picture with sld2svg, and shows that picture beside ezdxf's own in
# headless Chromium: docs/drawing.png, the README's picture.
#   docs/render-drawing.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(cd "${1:-build}" && pwd)
docs=$(pwd)/docs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 docs/render_drawing.py "$work" 2>/dev/null
(cd "$work" && "$build_dir/dxf2sld" mixed /S 800x600 >/dev/null &&
  "$build_dir/sld2svg" mixed.SLD >/dev/null)
cat >"$work/side.html" <<'PAGE'
<html><body style="margin:0;background:#222;color:#ddd;font:14px sans-serif">
<table><tr><td>dxf2sld, then sld2svg</td><td>ezdxf's drawing add-on</td></tr>
<tr><td><img src="mixed.svg" width="560" height="420"></td>
<td><img src="ezdxf.png" width="560" height="420"></td></tr></table>
</body></html>
PAGE
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1140,470 \
  --screenshot="$docs/drawing.png" "file://$work/side.html" 2>/dev/null
