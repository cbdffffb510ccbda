#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Renders one slide's drawing without and with slb2dxf /F side by side to a PNG picture.

Both drawings are drawn in their AutoCAD colours on a black background, as a
CAD program shows them, each under its title, in the same scale.

    /usr/bin/python3 docs/render_fills.py PLAIN.DXF FILLED.DXF PICTURE.png

Needs Debian's python3-ezdxf and python3-matplotlib.
"""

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
WIDTH_INCHES = 8.0
DOTS_PER_INCH = 100


def counts(modelspace):
    lines = len(modelspace.query("LINE"))
    solids = len(modelspace.query("SOLID"))
    return f"{lines} LINE" + (f", {solids} SOLID entities" if solids else " entities")


def draw(axes, path, title):
    document = ezdxf.readfile(path)
    if document.audit().has_errors:
        raise SystemExit(f"{path}: errors in the DXF file")
    modelspace = document.modelspace()
    properties = LayoutProperties.from_layout(modelspace)
    properties.set_colors(BACKGROUND)
    Frontend(RenderContext(document), MatplotlibBackend(axes)).draw_layout(
        modelspace, finalize=True, layout_properties=properties)
    # The symbol's part of the slide's screen, the same in both.
    axes.set_xlim(0.22, 0.78)
    axes.set_ylim(0.05, 0.77)
    axes.set_aspect("equal", adjustable="box")
    axes.set_title(f"{title}\n{counts(modelspace)}", color=TITLE_COLOR, fontsize=12)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    plain, filled, picture = argv
    figure, (left, right) = plt.subplots(1, 2, figsize=(WIDTH_INCHES, WIDTH_INCHES * 0.6),
                                         facecolor=BACKGROUND)
    draw(left, plain, "slb2dxf")
    draw(right, filled, "slb2dxf /F")
    # Drawing a layout sizes the figure to it; the picture keeps its own size.
    figure.set_size_inches(WIDTH_INCHES, WIDTH_INCHES * 0.6)
    figure.tight_layout()
    # No software version in the file, so the same drawings give the same bytes.
    figure.savefig(picture, dpi=DOTS_PER_INCH, facecolor=BACKGROUND,
                   metadata={"Software": None})
    plt.close(figure)
    print(f"{picture}: both drawings drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
