#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""dxf2sld's slides of drawings from other DXF writers, and of odd but valid files.

usage: check_dxf2sld_writers.py DXF2SLD SCRATCH_DIRECTORY

- ezdxf at every version it writes (its R12 writer, R2000 to R2018), both
  forms and the ASCII one with every field blank-padded; names of layers and
  blocks beyond ASCII, in the header's code page before 2007 and in UTF-8 after.
- GDAL/OGR's DXF writer, from GeoJSON: points, lines, 3D lines, polygons
  with holes as hatches, multi-geometries, layers and pen colours from
  fields, with its own templates and with minimal ones (no tables, no blocks).
- Files written by hand as small writers and editors leave them: blanks
  around codes, fixed-width fields, Windows line ends, a byte order mark, entities alone, no EOF,
  a DOS end-of-file mark after EOF, entities before the blocks they insert,
  coordinates near 1e9 and extents of 1e-9.

Each slide must be read by Netpbm's sldtoppm, and its vectors lie within one
pixel of the drawing as an independent reader sees it (ezdxf's flattening,
GDAL's geometry, or the coordinates written), both ways and in its colours.
Drawings that really are bad (nothing of any size, cut short) must give
their report, exit 1 and leave no file behind.
"""

import json
import os
import shutil
import subprocess
import sys

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_dxf2sld_ezdxf import (SCREEN, check, ezdxf_segments,  # noqa: E402
                                 fitted_view, to_pixels)

VERSIONS = ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018")


def run_dxf2sld(dxf2sld, drawing, view=None):
    """dxf2sld on the drawing, through view or its extents: exit code and console text."""
    command = [dxf2sld, drawing, "/S", "%dx%d" % SCREEN]
    if view is not None:
        command += ["/V", ",".join(repr(value) for value in view)]
    run = subprocess.run(command, cwd=os.path.dirname(drawing), stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT)
    return run.returncode, run.stdout.decode("latin-1")


def slide_of(dxf2sld, drawing, view=None):
    code, output = run_dxf2sld(dxf2sld, drawing, view)
    if code != 0 or "Vynechane" in output:
        raise SystemExit("%s: dxf2sld ended %d:\n%s" % (drawing, code, output))
    return os.path.splitext(drawing)[0] + ".SLD"


def extents_view(segments):
    """The view dxf2sld fits around the extents: square pixels, centred."""
    xs = [value for segment in segments for value in (segment[0], segment[2])]
    ys = [value for segment in segments for value in (segment[1], segment[3])]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    ratio = (SCREEN[0] - 1) / (SCREEN[1] - 1)
    width, height = x1 - x0, y1 - y0
    if width > height * ratio:
        height = width / ratio
    else:
        width = height * ratio
    cx, cy = x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2
    return (cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2)


# ---- ezdxf


def shapes(doc, msp, version):
    """A little of every common kind, an insert of nested blocks and a layer that is off."""
    doc.layers.add("WALLS", color=1)
    doc.layers.add("HIDDEN", color=2).off()
    msp.add_line((0, 0), (100, 40), dxfattribs={"layer": "WALLS"})
    msp.add_circle((50, 40), 25, dxfattribs={"color": 3})
    msp.add_arc((10, 60), 15, 20, 250, dxfattribs={"color": 4})
    msp.add_line((0, 80), (100, 0), dxfattribs={"layer": "HIDDEN"})
    points = [(0, 0), (30, 10), (20, 40), (0, 30)]
    if version == "R12":
        msp.add_polyline2d(points, close=True, dxfattribs={"color": 5})
    else:
        msp.add_lwpolyline(points, close=True, dxfattribs={"color": 5})
        msp.add_ellipse((70, 70), major_axis=(20, 5), ratio=0.5, dxfattribs={"color": 6})
    inner = doc.blocks.new("INNER", base_point=(2, 2))
    inner.add_line((0, 0), (10, 10), dxfattribs={"color": 0})
    outer = doc.blocks.new("OUTER")
    outer.add_blockref("INNER", (0, 0), dxfattribs={"rotation": 45, "color": 2})
    outer.add_circle((0, 0), 4)
    msp.add_blockref("OUTER", (120, 20), dxfattribs={"xscale": 2, "yscale": 2,
                                                      "layer": "WALLS"})


def names_beyond_ascii(doc, msp, version):
    """Layers and a block named in Czech: the entities must find them by name."""
    doc.layers.add("Žluť", color=2)
    doc.layers.add("Vypnutá", color=3).off()
    block = doc.blocks.new("Kříž")
    block.add_line((-5, 0), (5, 0))
    block.add_line((0, -5), (0, 5), dxfattribs={"color": 1})
    msp.add_blockref("Kříž", (20, 20), dxfattribs={"layer": "Žluť"})
    msp.add_line((0, 0), (40, 10), dxfattribs={"layer": "Žluť"})
    msp.add_circle((10, 30), 8, dxfattribs={"layer": "Vypnutá"})
    msp.add_line((0, 40), (40, 40), dxfattribs={"color": 4})


def check_ezdxf(dxf2sld, scratch):
    cases = [(make, version) for make in (shapes,) for version in VERSIONS]
    cases += [(names_beyond_ascii, version) for version in ("R12", "R2000", "R2007", "R2018")]
    for make, version in cases:
        doc = ezdxf.new(version)
        if make is names_beyond_ascii and version == "R12":
            doc.header["$DWGCODEPAGE"] = "ANSI_1250"
        make(doc, doc.modelspace(), version)
        view = fitted_view(ezdxf_segments(doc, 1.0))
        units_per_pixel = (view[2] - view[0]) / (SCREEN[0] - 1)
        expected = to_pixels(ezdxf_segments(doc, units_per_pixel), view)
        for form in ("asc", "bin", "padded"):
            if form == "padded" and make is not shapes:
                continue
            drawing = os.path.join(scratch, "%s_%s_%s.dxf" % (make.__name__, version, form))
            doc.saveas(drawing, fmt="bin" if form == "bin" else "asc")
            if form == "padded":
                # The same drawing with every field blank-padded: names in
                # tables, blocks and entities must still find each other.
                with open(drawing, encoding="utf-8", errors="surrogateescape") as stream:
                    text = fixed_width(stream.read().replace("\r\n", "\n"), 40)
                with open(drawing, "w", encoding="utf-8", errors="surrogateescape") as stream:
                    stream.write(text)
            count, _ = check("%s %s (%s)" % (make.__name__, version, form),
                             slide_of(dxf2sld, drawing, view), expected, False)
        print("ezdxf %s %s: %d vectors, every form, within one pixel" % (make.__name__,
                                                                         version, count))


# ---- GDAL/OGR


def feature(layer, geometry, style=None):
    properties = {"Layer": layer}
    if style:
        properties["OGR_STYLE"] = style
    return {"type": "Feature", "properties": properties, "geometry": geometry}


GEOJSON = {"type": "FeatureCollection", "features": [
    feature("ROADS", {"type": "LineString", "coordinates": [[0, 0], [100, 50], [150, 20]]}),
    feature("ROADS", {"type": "LineString", "coordinates": [[0, 10, 5], [50, 60, 9]]}),
    feature("WELLS", {"type": "Point", "coordinates": [10, 90]}),
    feature("PARCELS", {"type": "Polygon", "coordinates": [
        [[20, 20], [80, 20], [80, 70], [20, 70], [20, 20]],
        [[30, 30], [40, 30], [40, 40], [30, 30]]]}),
    feature("MULTI", {"type": "MultiLineString", "coordinates": [
        [[0, 100], [50, 120]], [[60, 100], [90, 130]]]}),
    feature("MULTI", {"type": "MultiPolygon", "coordinates": [
        [[[120, 80], [140, 80], [130, 100], [120, 80]]],
        [[[150, 80], [170, 80], [160, 100], [150, 80]]]]}),
    feature("RED", {"type": "LineString", "coordinates": [[100, 0], [170, 60]]},
            "PEN(c:#FF0000)"),
    feature("BLUE", {"type": "Polygon", "coordinates": [[[100, 100], [130, 100], [115, 130],
                                                         [100, 100]]]}, "BRUSH(fc:#0000FF)"),
]}
# The colour number each layer's entities show: the pens' nearest, else 7.
GDAL_COLOURS = {"RED": 1, "BLUE": 5}

# Templates as small as GDAL takes: a header without tables or blocks, and
# the objects section it requires.
MINIMAL_HEADER = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n" \
                 "  0\nSECTION\n  2\nENTITIES\n"
MINIMAL_TRAILER = "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nENDSEC\n  0\nEOF\n"


def gdal_segments(drawing):
    """The drawing's geometry as GDAL reads it: segments with colours."""
    run = subprocess.run(["ogr2ogr", "-f", "GeoJSON", "/vsistdout/", drawing],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    segments = []
    for item in json.loads(run.stdout)["features"]:
        colour = GDAL_COLOURS.get(item["properties"]["Layer"], 7)
        geometry = item["geometry"]
        kind, coordinates = geometry["type"], geometry["coordinates"]
        if kind == "Point":
            lines = [[coordinates, coordinates]]
        elif kind == "LineString":
            lines = [coordinates]
        elif kind in ("Polygon", "MultiLineString"):
            lines = coordinates
        elif kind == "MultiPolygon":
            lines = [ring for polygon in coordinates for ring in polygon]
        else:
            raise SystemExit("%s: GDAL reads a %s, which this test does not know" % (drawing,
                                                                                      kind))
        for line in lines:
            for a, b in zip(line, line[1:]):
                segments.append((a[0], a[1], b[0], b[1], colour))
    return segments


def check_gdal(dxf2sld, scratch):
    source = os.path.join(scratch, "features.geojson")
    with open(source, "w") as stream:
        json.dump(GEOJSON, stream)
    header, trailer = (os.path.join(scratch, name) for name in ("header.dxf", "trailer.dxf"))
    with open(header, "w") as stream:
        stream.write(MINIMAL_HEADER)
    with open(trailer, "w") as stream:
        stream.write(MINIMAL_TRAILER)
    for name, options in (("gdal", []),
                          ("gdal_minimal", ["-dsco", "HEADER=" + header,
                                            "-dsco", "TRAILER=" + trailer])):
        drawing = os.path.join(scratch, name + ".dxf")
        subprocess.run(["ogr2ogr", "-f", "DXF", drawing, source] + options, check=True,
                       stdout=subprocess.DEVNULL)
        segments = gdal_segments(drawing)
        view = fitted_view(segments)
        count, fills = check(name, slide_of(dxf2sld, drawing, view), to_pixels(segments, view),
                             False)
        if fills == 0:
            raise SystemExit("%s: GDAL's polygons, written as solid hatches, left no fills"
                             % name)
        print("%s: %d vectors, %d fills, within one pixel of GDAL's reading" % (name, count,
                                                                              fills))


# ---- Written by hand


def group(code, value):
    return "%3d\n%s\n" % (code, value)


def line(a, b, colour, layer="0", handle=None):
    text = group(0, "LINE") + (group(5, handle) if handle else "") + group(8, layer)
    text += group(62, colour) if colour else ""
    return text + "".join(group(code, value) for code, value in
                          ((10, a[0]), (20, a[1]), (30, 0), (11, b[0]), (21, b[1]), (31, 0)))


def section(name, body):
    return group(0, "SECTION") + group(2, name) + body + group(0, "ENDSEC")


LINES = [((0, 0), (100, 50), 1), ((0, 50), (100, 0), 3), ((20, 10), (20, 40), 5)]
ENTITIES = section("ENTITIES", "".join(line(a, b, colour) for a, b, colour in LINES))
PLAIN = ENTITIES + group(0, "EOF")


def padded(text, pad):
    """Every code line with pad on both sides."""
    lines = text.split("\n")
    lines[0:-1:2] = [pad + code.strip() + pad for code in lines[0:-1:2]]
    return "\n".join(lines)


def fixed_width(text, width=16):
    """Every line, code and value, blank-padded to width, as fixed-width fields leave them."""
    return "".join(line.ljust(width) + "\n" for line in text.split("\n")[:-1])


def placed(origin, scale, segments=LINES):
    return [(origin + a[0] * scale, origin + a[1] * scale, origin + b[0] * scale,
             origin + b[1] * scale, colour) for a, b, colour in segments]


def scaled_drawing(origin, scale):
    return section("ENTITIES", "".join(
        line((x0, y0), (x1, y1), colour) for x0, y0, x1, y1, colour in placed(origin, scale))) \
        + group(0, "EOF")


# A block inserted before BLOCKS defines it, reaching beyond the other entities.
BLOCK_LATER = section("ENTITIES", group(0, "INSERT") + group(8, "0") + group(2, "LATER") +
                      "".join(group(code, value) for code, value in ((10, 100), (20, 50),
                                                                     (30, 0))) +
                      "".join(line(a, b, colour) for a, b, colour in LINES)) + \
    section("BLOCKS", group(0, "BLOCK") + group(8, "0") + group(2, "LATER") + group(70, 0) +
            group(10, 0) + group(20, 0) + group(30, 0) + group(3, "LATER") +
            line((0, 0), (200, 100), 2) + group(0, "ENDBLK") + group(8, "0")) + group(0, "EOF")

# An R2000 drawing whose entities have no handles, as some writers leave them.
NO_HANDLES = section("HEADER", group(9, "$ACADVER") + group(1, "AC1015")) + \
    section("ENTITIES", line(*LINES[0], handle="2A") + group(0, "LWPOLYLINE") +
            group(100, "AcDbEntity") + group(8, "0") + group(62, 3) +
            group(100, "AcDbPolyline") + group(90, 2) + group(70, 0) +
            group(10, 0) + group(20, 50) + group(10, 100) + group(20, 0) +
            line(*LINES[2])) + group(0, "EOF")

# name: (the file's text, its segments in drawing units, dxf2sld fits its own view).
HAND_WRITTEN = {
    "entities_only": (PLAIN, placed(0, 1), False),
    "blanks_around_codes": (padded(PLAIN, "  "), placed(0, 1), False),
    "tabs_around_codes": (padded(PLAIN, "\t"), placed(0, 1), False),
    "fixed_width_fields": (fixed_width(PLAIN), placed(0, 1), False),
    "windows_line_ends": (PLAIN.replace("\n", "\r\n"), placed(0, 1), False),
    "byte_order_mark": ("\ufeff" + PLAIN, placed(0, 1), False),
    "no_final_line_end": (PLAIN.rstrip("\n"), placed(0, 1), False),
    "no_eof": (ENTITIES, placed(0, 1), False),
    "dos_end_mark_after_eof": (PLAIN + "\x1a", placed(0, 1), False),
    "header_without_tables": (section("HEADER", group(9, "$ACADVER") + group(1, "AC1009")) +
                              PLAIN, placed(0, 1), False),
    "no_handles": (NO_HANDLES, placed(0, 1), False),
    "entities_before_blocks": (BLOCK_LATER, placed(0, 1) + [(100, 50, 300, 150, 2)], True),
    "near_1e9": (scaled_drawing(1e9, 1), placed(1e9, 1), True),
    "extents_of_1e-9": (scaled_drawing(0, 1e-11), placed(0, 1e-11), True),
}

# name: (the file's text, dxf2sld's report).
BAD = {
    "zero_length_lines_only": (section("ENTITIES", line((5, 5), (5, 5), 1) * 2) +
                               group(0, "EOF"), "Nakreslene nema zadnou velikost!"),
    # Finer than doubles resolve at 1e6: what shows of it has no size.
    "finer_than_doubles_at_1e6": (scaled_drawing(1e6, 1e-12), "Nakreslene nema zadnou velikost!"),
    "cut_within_entities": (PLAIN[:PLAIN.index("ENDSEC") - 4], "Vykres je zkraceny!"),
}


def write(path, text):
    with open(path, "wb") as stream:
        stream.write(text.encode("utf-8"))


def check_hand_written(dxf2sld, scratch):
    for name, (text, segments, own_view) in HAND_WRITTEN.items():
        drawing = os.path.join(scratch, name + ".dxf")
        write(drawing, text)
        view = extents_view(segments) if own_view else fitted_view(segments)
        slide = slide_of(dxf2sld, drawing, None if own_view else view)
        count, _ = check(name, slide, to_pixels(segments, view), False)
        print("%s: %d vectors within one pixel" % (name, count))
    for name, (text, report) in BAD.items():
        folder = os.path.join(scratch, name)
        os.makedirs(folder)
        drawing = os.path.join(folder, name + ".dxf")
        write(drawing, text)
        code, output = run_dxf2sld(dxf2sld, drawing)
        if code != 1 or report not in output or os.listdir(folder) != [name + ".dxf"]:
            raise SystemExit("%s: dxf2sld ended %d, left %s:\n%s" % (name, code,
                                                                    os.listdir(folder), output))
        print("%s: %s" % (name, report))


def main():
    dxf2sld, scratch = sys.argv[1:3]
    if shutil.which("sldtoppm") is None:
        print("sldtoppm is missing (tools/install-test-deps installs netpbm)")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    check_ezdxf(dxf2sld, scratch)
    check_hand_written(dxf2sld, scratch)
    if shutil.which("ogr2ogr") is None:
        print("ogr2ogr is missing (tools/install-test-deps installs gdal-bin): "
              "GDAL's drawings left out")
        return 77
    check_gdal(dxf2sld, scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
