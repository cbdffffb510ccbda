#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""dxf2sld's filled areas as two readers raster them, against ezdxf's shapes.

usage: check_dxf2sld_fills.py DXF2SLD SLD2PNG SCRATCH_DIRECTORY

Drawings with solid areas (hatches with holes, with an island in a hole,
with arc and ellipse edges; SOLID, TRACE, wide polylines open and closed,
a donut, a leader's arrowhead) are saved by ezdxf in both DXF forms and made into slides by
dxf2sld through a view the test chooses. Netpbm's sldtoppm and sld2png
raster each slide. On a grid of points, ezdxf's own shapes (a hatch's
loops by the even-odd rule, the faces of every other fill) say what each
point must show: a point more than MARGIN pixels inside a shape is in its
colour, a point more than MARGIN pixels away from every shape is the
background. Points nearer an edge than that are not judged: edges round
to either neighbouring pixel and the outlines are drawn as vectors too.
"""

import os
import shutil
import subprocess
import sys

import ezdxf
import numpy
from ezdxf import disassemble
from PIL import Image

from check_dxf2sld_ezdxf import SCREEN, convert

MARGIN = 2.0  # pixels
STEP = 3  # pixels between the judged points
# The screen colours of the numbers used, as both readers show them on black.
COLOURS = {1: (255, 0, 0), 2: (255, 255, 0), 3: (0, 255, 0), 4: (0, 255, 255),
           5: (0, 0, 255), 6: (255, 0, 255)}
BACKGROUND = (0, 0, 0)


def hatch_drawing(doc, msp):
    # A square with a triangular hole, and in a square hole an island.
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (40, 0), (40, 30), (0, 30)], is_closed=True)
    hatch.paths.add_polyline_path([(5, 5), (18, 5), (11, 25)], is_closed=True)
    hatch.paths.add_polyline_path([(22, 5), (36, 5), (36, 25), (22, 25)], is_closed=True)
    hatch.paths.add_polyline_path([(26, 10), (32, 10), (32, 20), (26, 20)], is_closed=True)
    # Edges: lines and a half circle, and an ellipse with a bulged hole.
    edges = msp.add_hatch(color=5).paths.add_edge_path()
    edges.add_line((50, 0), (80, 0))
    edges.add_arc((80, 15), 15, -90, 90)
    edges.add_line((80, 30), (50, 30))
    edges.add_line((50, 30), (50, 0))
    ellipse = msp.add_hatch(color=3)
    ellipse.paths.add_edge_path().add_ellipse((20, 50), (18, 0), 0.5)
    ellipse.paths.add_polyline_path([(14, 50, 1), (26, 50, 1)], is_closed=True)


def solid_drawing(doc, msp):
    msp.add_solid([(0, 0), (30, 0), (0, 25), (30, 25)], dxfattribs={"color": 1})
    msp.add_trace([(40, 0), (70, 8), (40, 25), (65, 32)], dxfattribs={"color": 3})
    msp.add_solid([(80, 0), (100, 0), (90, 25)], dxfattribs={"color": 5})
    msp.add_lwpolyline([(0, 40, 4, 4, 0), (40, 40, 6, 2, 0), (60, 55)], format="xyseb",
                       dxfattribs={"color": 4})
    msp.add_lwpolyline([(70, 45, 5, 5, 1), (95, 45)], format="xyseb", dxfattribs={"color": 6})
    msp.add_leader([(75, 75), (100, 60)], dxfattribs={"color": 2},
                   override={"dimasz": 12.0})
    # Wide polylines whose insides stay open: a donut, a closed frame, a hairpin.
    msp.add_lwpolyline([(0, 100, 4, 4, 1), (20, 100, 4, 4, 1)], format="xyseb", close=True,
                       dxfattribs={"color": 1})
    msp.add_lwpolyline([(35, 90, 3, 3, 0), (65, 90, 3, 3, 0), (65, 115, 3, 3, 0),
                        (35, 115, 3, 3, 0)], format="xyseb", close=True, dxfattribs={"color": 3})
    msp.add_lwpolyline([(75, 90, 3, 3, 0), (90, 90, 3, 3, 1), (90, 110, 3, 3, 0), (75, 110)],
                       format="xyseb", dxfattribs={"color": 5})


DRAWINGS = {"hatches": hatch_drawing, "solids": solid_drawing}


def leaves(entities):
    """The entities that draw, leaders taken apart, each with its colour."""
    for entity in entities:
        colour = entity.dxf.color
        if entity.dxftype() == "LEADER":
            for part in entity.virtual_entities():
                yield part, colour
        else:
            yield entity, colour


def shapes(doc, units_per_pixel):
    """ezdxf's filled shapes: (colour, loops, faces, lines), each loop or
    face a closed polygon. A point lies in the shape when it lies in an odd
    number of its loops or in any of its faces; lines (a leader's) fill
    nothing but are drawn."""
    found = []
    for entity, colour in leaves(doc.modelspace()):
        if entity.dxftype() == "LINE":
            ends = numpy.array([(entity.dxf.start.x, entity.dxf.start.y),
                                (entity.dxf.end.x, entity.dxf.end.y)])
            found.append((colour, [], [], [ends]))
            continue
        for primitive in disassemble.to_primitives([entity],
                                                   max_flattening_distance=units_per_pixel / 20):
            if primitive.mesh is not None:
                faces = [numpy.array([(v.x, v.y) for v in face])
                         for face in primitive.mesh.faces_as_vertices()]
                found.append((colour, [], faces, []))
            elif entity.dxftype() == "HATCH":
                loops = [numpy.array([(v.x, v.y) for v in part.flattening(units_per_pixel / 20)])
                         for part in primitive.path.sub_paths()]
                found.append((colour, loops, [], []))
            elif entity.dxftype() in ("SOLID", "TRACE"):
                found.append((colour, [], [numpy.array([(v.x, v.y)
                                                        for v in primitive.vertices()])], []))
    return found


def crossings(points, polygon):
    """How many edges of the closed polygon a ray to the right of each point crosses."""
    x, y = points[:, 0][:, None], points[:, 1][:, None]
    a, b = polygon, numpy.roll(polygon, -1, axis=0)
    x0, y0, x1, y1 = a[:, 0][None], a[:, 1][None], b[:, 0][None], b[:, 1][None]
    spans = (y0 > y) != (y1 > y)
    with numpy.errstate(divide="ignore", invalid="ignore"):
        at = x0 + (x1 - x0) * (y - y0) / (y1 - y0)
    return (spans & (at > x)).sum(axis=1)


def edge_distance(points, polygon):
    """The distance from each point to the polygon's outline (a line's for two vertices)."""
    a, b = polygon[None, :, :], numpy.roll(polygon, -1, axis=0)[None, :, :]
    p = points[:, None, :]
    ab = b - a
    length = (ab ** 2).sum(axis=2)
    share = numpy.clip(((p - a) * ab).sum(axis=2) / numpy.where(length > 0, length, 1), 0, 1)
    return numpy.sqrt(((p - (a + ab * share[:, :, None])) ** 2).sum(axis=2)).min(axis=1)


def expected_colours(found, points):
    """What each point must show: a colour number, 0 for the background, -1
    where it is too near an edge to say."""
    expected = numpy.zeros(len(points), dtype=int)
    near = numpy.zeros(len(points), dtype=bool)
    for colour, loops, faces, lines in found:
        inside = numpy.zeros(len(points), dtype=bool)
        if loops:
            inside = sum(crossings(points, loop) for loop in loops) % 2 == 1
        for face in faces:
            inside |= crossings(points, face) % 2 == 1
        for polygon in loops + faces + lines:
            near |= edge_distance(points, polygon) <= MARGIN
        expected[inside] = colour
    expected[near] = -1
    return expected


def view_of(found):
    corners = numpy.concatenate([polygon for _, loops, faces, lines in found
                                 for polygon in loops + faces + lines])
    (x0, y0), (x1, y1) = corners.min(axis=0), corners.max(axis=0)
    width, height = (x1 - x0) * 1.1 + 1, (y1 - y0) * 1.1 + 1
    ratio = (SCREEN[0] - 1) / (SCREEN[1] - 1)
    width, height = max(width, height * ratio), max(height, width / ratio)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2)


def in_pixels(found, view):
    scale = numpy.array([(SCREEN[0] - 1) / (view[2] - view[0]),
                         (SCREEN[1] - 1) / (view[3] - view[1])])
    origin = numpy.array(view[0:2])
    return [tuple([colour] + [[(polygon - origin) * scale for polygon in polygons]
                              for polygons in (loops, faces, lines)])
            for colour, loops, faces, lines in found]


def sldtoppm_picture(slide, scratch):
    picture = os.path.join(scratch, os.path.basename(slide) + ".ppm")
    with open(slide, "rb") as stream, open(picture, "wb") as out:
        subprocess.run(["sldtoppm"], stdin=stream, stdout=out, stderr=subprocess.DEVNULL,
                       check=True, timeout=60)
    return Image.open(picture).convert("RGB")


def sld2png_picture(sld2png, slide, scratch):
    picture = os.path.join(scratch, os.path.basename(slide) + ".png")
    subprocess.run([sld2png, slide, "/O", picture], stdout=subprocess.DEVNULL, check=True,
                   timeout=60)
    return Image.open(picture).convert("RGB")


def judge(name, picture, points, expected):
    """Failures where the picture's pixel at a judged point is not what it must be."""
    if picture.size != SCREEN:
        return ["%s: a picture of %s, not the screen %s" % (name, picture.size, SCREEN)]
    pixels = numpy.asarray(picture)
    # Row 0 of a picture is the screen's top.
    shown = pixels[SCREEN[1] - 1 - points[:, 1].astype(int), points[:, 0].astype(int)]
    failures = []
    for colour in sorted(set(expected) - {-1}):
        rgb = COLOURS.get(colour, BACKGROUND)
        mine = points[expected == colour]
        wrong = mine[(shown[expected == colour] != rgb).any(axis=1)]
        if not len(mine):
            failures.append("%s: no judged point of colour %d" % (name, colour))
        if len(wrong):
            failures.append("%s: %d of %d points that must show %s do not, first %s"
                            % (name, len(wrong), len(mine), rgb, wrong[:3].tolist()))
    return failures


def main():
    dxf2sld, sld2png, scratch = sys.argv[1:4]
    if shutil.which("sldtoppm") is None:
        print("sldtoppm is missing (tools/install-test-deps installs netpbm)")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    grid = numpy.array([(x, y) for y in range(0, SCREEN[1], STEP)
                        for x in range(0, SCREEN[0], STEP)], dtype=float)
    failures = []
    for name, make in DRAWINGS.items():
        doc = ezdxf.new("R2010", setup=True)
        make(doc, doc.modelspace())
        view = view_of(shapes(doc, 1.0))
        units_per_pixel = (view[2] - view[0]) / (SCREEN[0] - 1)
        expected = expected_colours(in_pixels(shapes(doc, units_per_pixel), view), grid)
        for form in ("asc", "bin"):
            slide = convert(dxf2sld, scratch, doc, name, form, view)
            failures += judge("%s (%s, sldtoppm)" % (name, form),
                              sldtoppm_picture(slide, scratch), grid, expected)
            failures += judge("%s (%s, sld2png)" % (name, form),
                              sld2png_picture(sld2png, slide, scratch), grid, expected)
        counts = {int(c): int((expected == c).sum()) for c in set(expected) if c >= 0}
        print("%s: judged points by colour %s" % (name, counts))
    for message in failures:
        print("FAILED:", message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
