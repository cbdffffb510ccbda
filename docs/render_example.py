#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Renders a DXF drawing written by sld2dxf to a PNG picture.

Every LINE is drawn in its AutoCAD colour on a black background, the way a
CAD program shows the drawing, with a title above it.

    /usr/bin/python3 docs/render_example.py DRAWING.DXF PICTURE.png [--title TEXT]

Needs Debian's python3-ezdxf and python3-matplotlib.
"""

import argparse
import sys

import matplotlib

# No display is needed or wanted: the picture goes straight to a file.
matplotlib.use("Agg")

import ezdxf  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402

BACKGROUND = "#000000"
TITLE_COLOR = "#e0e0e0"
# Wide enough for the README, small enough to keep the repository light.
WIDTH_INCHES = 8.0
DOTS_PER_INCH = 100


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("drawing", help="DXF file, binary or ASCII")
    parser.add_argument("picture", help="PNG file to write")
    parser.add_argument("--title", help="text above the drawing (default: the DXF name)")
    return parser.parse_args(argv)


def read_drawing(path):
    # The converter writes only an ENTITIES section; the reader supplies the
    # header and tables that such a minimal file leaves out.
    document = ezdxf.readfile(path)
    auditor = document.audit()
    if auditor.has_errors:
        raise SystemExit(f"{path}: {len(auditor.errors)} errors in the DXF file")
    return document


def render(document, picture, title):
    modelspace = document.modelspace()
    line_count = len(modelspace.query("LINE"))

    figure = plt.figure(figsize=(WIDTH_INCHES, WIDTH_INCHES * 0.75), facecolor=BACKGROUND)
    axes = figure.add_axes([0.02, 0.02, 0.96, 0.86])
    # On black, colour 7 shows white, as CAD programs show it.
    properties = LayoutProperties.from_layout(modelspace)
    properties.set_colors(BACKGROUND)
    Frontend(RenderContext(document), MatplotlibBackend(axes)).draw_layout(
        modelspace, finalize=True, layout_properties=properties)
    figure.suptitle(f"{title}  ({line_count} LINE entities)", color=TITLE_COLOR,
                    fontsize=13, y=0.96)
    # No software version in the file, so the same drawing gives the same bytes.
    figure.savefig(picture, dpi=DOTS_PER_INCH, facecolor=BACKGROUND,
                   metadata={"Software": None})
    plt.close(figure)
    return line_count


def main(argv):
    arguments = parse_arguments(argv)
    document = read_drawing(arguments.drawing)
    line_count = render(document, arguments.picture, arguments.title or arguments.drawing)
    print(f"{arguments.picture}: {line_count} LINE entities drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
