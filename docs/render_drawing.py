#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Makes the README's mixed drawing with ezdxf and ezdxf's own picture of it.

    /usr/bin/python3 docs/render_drawing.py DIRECTORY

Writes DIRECTORY/mixed.dxf (every kind of entity of the ezdxf test's mixed
drawing, texts, a leader, a wide polyline and two hatches) and DIRECTORY/ezdxf.png, the drawing as
ezdxf's drawing add-on draws it on black. Needs Debian's python3-ezdxf and
python3-matplotlib.
"""

import os
import sys

import matplotlib

# No display is needed or wanted: the picture goes straight to a file.
matplotlib.use("Agg")

import ezdxf  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "readers"))
import check_dxf2sld_ezdxf as drawings  # noqa: E402


def main():
    directory = sys.argv[1]
    doc = ezdxf.new("R2010", setup=True)
    msp = doc.modelspace()
    drawings.mixed_drawing(doc, msp)
    drawings.text_drawing(doc, msp)
    msp.add_text(drawings.CZECH, dxfattribs={"height": 6, "color": 6}).set_pos((0, -80))
    msp.add_leader([(80, -10), (95, 10), (120, 10)], dxfattribs={"color": 5},
                   override={"dimasz": 4.0})
    msp.add_lwpolyline([(130, 30, 3, 3, 0), (170, 30, 3, 3, 0), (170, 60)], format="xyseb",
                       dxfattribs={"color": 4})
    solid = msp.add_hatch(color=2)
    solid.paths.add_polyline_path([(0, -60), (60, -60), (60, -20), (0, -20)], is_closed=True)
    solid.paths.add_polyline_path([(20, -50), (40, -50), (30, -30)], is_closed=True)
    pattern = msp.add_hatch()
    pattern.set_pattern_fill("ANSI31", color=3, scale=0.5)
    pattern.paths.add_edge_path().add_ellipse((110, -40), (30, 0), 0.6)
    doc.saveas(os.path.join(directory, "mixed.dxf"))
    figure = plt.figure(figsize=(8, 6), dpi=100)
    axes = figure.add_axes([0, 0, 1, 1])
    axes.set_facecolor("black")
    figure.patch.set_facecolor("black")
    Frontend(RenderContext(doc), MatplotlibBackend(axes)).draw_layout(msp, finalize=True)
    figure.savefig(os.path.join(directory, "ezdxf.png"), facecolor="black")


if __name__ == "__main__":
    main()
