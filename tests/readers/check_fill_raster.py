#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws slb2dxf /F's SOLIDs as pixels and compares them with Netpbm's sldtoppm.

usage: check_fill_raster.py MAKE_FILL_SLIDES SLB2DXF SCRATCH_DIRECTORY

For every slide of raster.list (slides of fills only), sldtoppm draws the slide
on its recorded screen; the binary drawing, read with ezdxf, is drawn on the
same screen by the rule sldtoppm shows: a pixel is filled when its point lies
in or on a SOLID, later SOLIDs over earlier ones. The colours are compared as a
one-to-one match between sldtoppm's RGB values and the SOLIDs' colour numbers,
so that a fill in the wrong colour or order shows without knowing the palette.

Tolerance: a sloped edge may round to either neighbouring pixel, so a pixel may
differ within one pixel of a fill polygon's edge (its outline as the slide
records it, read here from the slide's own records); and sldtoppm may break
off a span in the row of a vertex where the outline turns back (seen at a
vertex between a falling and a rising edge), so a pixel may differ in the row
of a vertex of a fill that spans it. Everywhere else all pixels must agree,
and no more pixels may differ than the outlines are long in pixels.
"""

import math
import os
import shutil
import struct
import subprocess
import sys

from check_fill_drawings import drawing_path, make_fill_drawings

try:
    import ezdxf
except ImportError:
    sys.exit("ezdxf is missing: tools/install-test-deps installs python3-ezdxf")

EDGE_BAND = 1.0  # pixels
# Corners come back from drawing units divided by the scale: a few units in
# the last place off the pixel grid.
ON_EDGE = 1e-6
BLACK = (0, 0, 0)


def read_screen(slide_path):
    """HighX, HighY and the scale of a slide in the 31-byte form, low byte first."""
    with open(slide_path, "rb") as slide:
        header = slide.read(31)
    high_x, high_y, aspect_value = struct.unpack_from("<hhi", header, 19)
    width, height = float(high_x), float(high_y)
    aspect = aspect_value / 10000000.0
    if aspect > 1:
        height *= aspect
    else:
        width /= aspect
    return high_x, high_y, 1 / width, 1 / height


def read_fill_outlines(slide_path):
    """The fill polygons of a slide of the 31-byte form, low byte first."""
    with open(slide_path, "rb") as slide:
        data = slide.read()
    outlines = []
    vertices = None
    offset = 31
    while offset + 2 <= len(data):
        kind = data[offset + 1]
        if kind == 0xFC:
            break
        if kind <= 0x7F:
            offset += 8
        elif kind == 0xFB:
            offset += 5
        elif kind == 0xFE:
            offset += 3
        elif kind == 0xFD:
            x, y = struct.unpack_from("<hh", data, offset + 2)
            offset += 6
            if y < 0:
                if vertices is not None:
                    outlines.append(vertices)
                    vertices = None
                else:
                    vertices = []
            elif vertices is not None:
                vertices.append((x, y))
        else:
            offset += 2
    return outlines


def read_ppm(path):
    with open(path, "rb") as picture:
        data = picture.read()
    magic, width, height, maximum, pixels = data.split(maxsplit=4)
    if magic != b"P6" or maximum != b"255":
        raise SystemExit(f"{path}: not an 8-bit PPM")
    width, height = int(width), int(height)
    return width, height, [tuple(pixels[i:i + 3]) for i in range(0, 3 * width * height, 3)]


def solids_in_pixels(path, scale_x, scale_y):
    """Each SOLID's outline on the screen (DXF corners 1 2 4 3) and its colour."""
    solids = []
    for entity in ezdxf.readfile(path).modelspace():
        if entity.dxftype() != "SOLID":
            continue
        corners = [entity.dxf.get(f"vtx{index}") for index in (0, 1, 3, 2)]
        outline = [(c.x / scale_x, c.y / scale_y) for c in corners]
        solids.append((outline, entity.dxf.color))
    return solids


def turn(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def covers(outline, point):
    """In or on a convex outline of either direction."""
    sides = [turn(outline[i], outline[(i + 1) % 4], point)
             for i in range(4) if outline[i] != outline[(i + 1) % 4]]
    return all(s >= -ON_EDGE for s in sides) or all(s <= ON_EDGE for s in sides)


def distance_to_segment(point, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    along = 0.0 if length2 == 0 else ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / length2
    along = min(1.0, max(0.0, along))
    return math.hypot(a[0] + along * dx - point[0], a[1] + along * dy - point[1])


def draw(solids, width, height, high_y):
    """The colour number of each pixel, row 0 at the top as in the PPM; 0 where none."""
    raster = [0] * (width * height)
    for outline, colour in solids:
        xs = [p[0] for p in outline]
        ys = [p[1] for p in outline]
        for y in range(max(0, math.ceil(min(ys) - ON_EDGE)),
                       min(high_y, math.floor(max(ys) + ON_EDGE)) + 1):
            row = high_y - y
            for x in range(max(0, math.ceil(min(xs) - ON_EDGE)),
                           min(width - 1, math.floor(max(xs) + ON_EDGE)) + 1):
                if covers(outline, (x, y)):
                    raster[row * width + x] = colour
    return raster


def edges_of(outlines):
    return [(outline[index], outline[(index + 1) % len(outline)])
            for outline in outlines for index in range(len(outline))]


def excused(outlines, edges, point):
    """Within the band of an edge, or in the row of a vertex of a fill across it."""
    if any(distance_to_segment(point, a, b) <= EDGE_BAND for a, b in edges):
        return True
    for outline in outlines:
        xs = [x for x, _ in outline]
        if min(xs) <= point[0] <= max(xs) and any(y == point[1] for _, y in outline):
            return True
    return False


def compare(name, directory, failures):
    slide_path = os.path.join(directory, name + ".SLD")
    high_x, high_y, scale_x, scale_y = read_screen(slide_path)
    picture = os.path.join(directory, name + ".ppm")
    with open(picture, "wb") as output:
        subprocess.run(["sldtoppm", slide_path], stdout=output,
                       stderr=subprocess.DEVNULL, check=True, timeout=60)
    width, height, screen = read_ppm(picture)
    if (width, height) != (high_x + 1, high_y + 1):
        failures.append(f"{name}: sldtoppm drew {width} x {height}, not the screen")
        return
    solids = solids_in_pixels(drawing_path(directory, "binary", name), scale_x, scale_y)
    drawn = draw(solids, width, height, high_y)

    # The colour match: each colour number with the RGB value it meets most.
    meetings = {}
    for rgb, colour in zip(screen, drawn):
        if rgb != BLACK and colour != 0:
            meetings[(colour, rgb)] = meetings.get((colour, rgb), 0) + 1
    palette = {}
    for (colour, rgb), count in sorted(meetings.items(), key=lambda item: -item[1]):
        palette.setdefault(colour, rgb)

    outlines = read_fill_outlines(slide_path)
    edges = edges_of(outlines)
    outline_length = sum(math.dist(a, b) for a, b in edges)
    filled = sum(1 for rgb in screen if rgb != BLACK)
    different = []
    for index, (rgb, colour) in enumerate(zip(screen, drawn)):
        if (colour == 0) != (rgb == BLACK) or (colour != 0 and palette[colour] != rgb):
            different.append((index % width, high_y - index // width))
    away = [point for point in different if not excused(outlines, edges, point)]
    print(f"{name}: {len(solids)} SOLIDs, {filled} pixels filled by sldtoppm, "
          f"{len(different)} differ ({100 * len(different) / max(filled, 1):.2f} %), "
          f"{len(away)} unexcused; outlines {outline_length:.0f} pixels long, "
          f"{len(palette)} colours")
    if away:
        failures.append(f"{name}: pixels that differ away from every edge, first {away[:5]}")
    if len(different) > outline_length:
        failures.append(f"{name}: more pixels differ than the outlines are long")
    if filled == 0 or not solids:
        failures.append(f"{name}: nothing drawn")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    if shutil.which("sldtoppm") is None:
        sys.exit("sldtoppm is missing: tools/install-test-deps installs netpbm")
    make_slides, program, directory = sys.argv[1:]
    make_fill_drawings(make_slides, program, directory)
    with open(os.path.join(directory, "raster.list")) as listing:
        names = listing.read().split()

    failures = []
    for name in names:
        compare(name, directory, failures)
    for message in failures:
        print("FAILED:", message)
    if failures or not names:
        return 1
    print(f"{len(names)} slides drawn alike by sldtoppm and from slb2dxf's SOLIDs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
