#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""dxf2sld's slides of drawings that ezdxf makes, against ezdxf's own flattening.

usage: check_dxf2sld_ezdxf.py DXF2SLD SCRATCH_DIRECTORY

Each drawing holds one entity kind, or several mixed, and is saved by ezdxf
in both DXF forms. dxf2sld makes its slide through a view that the test
chooses; Netpbm's sldtoppm must read the slide, and the vectors it lists
must lie within one pixel of ezdxf's flattening of the drawing
(ezdxf.disassemble) through the same view, both ways: every vector's ends
and middle near ezdxf's curves, every point of ezdxf's curves near a vector,
each vector in the colour of the entity it draws. Entities on layers that
are off or frozen must not show. ezdxf's flattening draws no linetypes: a
dashed line's dashes must lie on it and leave gaps.
"""

import math
import os
import re
import shutil
import subprocess
import sys

import ezdxf
import numpy
from ezdxf import disassemble
from ezdxf.entities import DimStyleOverride
from ezdxf.math import Matrix44

SCREEN = (800, 600)
# How near (in pixels) the two flattenings must come.
NEAR = 1.0 + 1e-6
# ezdxf's flattening, in drawing units per pixel of the view: fine enough
# that its chords are the curves.
FINE = 0.02

VECTOR_LINE = re.compile(r"Vector \((-?\d+), (-?\d+)\) - \((-?\d+), (-?\d+)\)\s+Color (\d+)")
POLYGON_LINE = re.compile(r"Polygon: (\d+) points")


def line_drawing(doc, msp):
    msp.add_line((0, 0), (100, 40), dxfattribs={"color": 1})
    msp.add_line((10, 80), (90, 10), dxfattribs={"color": 3})


def point_drawing(doc, msp):
    msp.add_point((5, 5), dxfattribs={"color": 2})
    msp.add_point((95, 70), dxfattribs={"color": 2})
    msp.add_line((0, 0), (100, 75), dxfattribs={"color": 4})


def circle_drawing(doc, msp):
    msp.add_circle((50, 40), 30, dxfattribs={"color": 1})
    msp.add_circle((20, 20), 3, dxfattribs={"color": 5})
    # Seen from below: the arbitrary-axis rule mirrors its centre.
    msp.add_circle((-80, 40), 10, dxfattribs={"color": 6, "extrusion": (0, 0, -1)})


def arc_drawing(doc, msp):
    msp.add_arc((50, 40), 30, 10, 170, dxfattribs={"color": 2})
    msp.add_arc((50, 40), 20, 300, 60, dxfattribs={"color": 3})
    msp.add_arc((0, 0), 15, 45, 315, dxfattribs={"color": 4, "extrusion": (0.3, 0.2, 0.9)})


def ellipse_drawing(doc, msp):
    msp.add_ellipse((50, 40), major_axis=(40, 10), ratio=0.4, dxfattribs={"color": 1})
    msp.add_ellipse((0, 0), major_axis=(0, 25), ratio=0.5, start_param=0.3, end_param=4.0,
                    dxfattribs={"color": 5})


def lwpolyline_drawing(doc, msp):
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (40, 0, 0, 0, -1), (40, 30, 0, 0, 0), (0, 30)],
                       format="xyseb", close=True, dxfattribs={"color": 1})
    msp.add_lwpolyline([(60, 0), (90, 10), (70, 40)], dxfattribs={"color": 2})


def wide_polyline_drawing(doc, msp):
    msp.add_lwpolyline([(0, 0, 2, 8, 0), (60, 0)], format="xyseb", dxfattribs={"color": 3})
    msp.add_lwpolyline([(0, 30, 4, 4, 1), (40, 30)], format="xyseb", dxfattribs={"color": 4})


def wide_joints_drawing(doc, msp):
    """Wide polylines whose segments join: ezdxf outlines them without the
    joints, so an edge drawn across a joint or a donut lies off its outline."""
    msp.add_lwpolyline([(0, 0, 3, 3, 0), (40, 0, 3, 3, 0), (40, 30, 3, 1, 0), (10, 40)],
                       format="xyseb", dxfattribs={"color": 1})
    msp.add_lwpolyline([(0, 60, 2, 2, 0), (30, 60, 2, 2, 0), (30, 80, 2, 2, 0), (0, 80, 2, 2, 0)],
                       format="xyseb", close=True, dxfattribs={"color": 2})
    msp.add_lwpolyline([(60, 0, 4, 4, 1), (80, 0, 4, 4, 1)], format="xyseb", close=True,
                       dxfattribs={"color": 3})
    # A line, a half circle tangent to it and a line back: a hairpin.
    msp.add_lwpolyline([(60, 40, 2, 2, 0), (80, 40, 2, 2, 1), (80, 60, 2, 2, 0), (60, 60)],
                       format="xyseb", dxfattribs={"color": 4})
    polyline = msp.add_polyline2d([(50, 80), (70, 80), (70, 95)], dxfattribs={"color": 5})
    for vertex in polyline.vertices:
        vertex.dxf.start_width = vertex.dxf.end_width = 2


def polyline_drawing(doc, msp):
    polyline = msp.add_polyline2d([(0, 0), (30, 0), (30, 20)], dxfattribs={"color": 6})
    polyline.vertices[0].dxf.bulge = 0.7
    msp.add_polyline3d([(50, 0, 0), (80, 10, 30), (60, 40, 5)], dxfattribs={"color": 1})


def spline_drawing(doc, msp):
    msp.add_open_spline([(0, 0), (20, 40), (50, -10), (80, 30), (100, 0)], degree=3,
                        dxfattribs={"color": 2})
    msp.add_rational_spline([(0, 50), (30, 90), (60, 50), (90, 90)], [1, 3, 0.5, 1], degree=2,
                            dxfattribs={"color": 4})


def fit_spline_drawing(doc, msp):
    # Fit points alone: the reader interpolates them as ezdxf does.
    msp.add_spline([(0, 0), (20, 40), (50, -10), (80, 30), (100, 0)], dxfattribs={"color": 1})
    msp.add_spline([(0, 60), (30, 70), (60, 55), (90, 75)],
                   dxfattribs={"color": 3, "start_tangent": (0, 1, 0), "end_tangent": (1, -2, 0)})
    # A hairpin: the curve overshoots its sharp turn.
    msp.add_spline([(110, 0), (140, 50), (112, 4), (150, 10)], dxfattribs={"color": 5})
    # Chords are measured in space, not as seen from above.
    msp.add_spline([(0, -40, 0), (30, -30, 40), (60, -45, 0), (100, -40, -10)],
                   dxfattribs={"color": 6})
    msp.add_spline([(110 + 4 * k, -40 + 15 * math.sin(k / 2.0)) for k in range(12)]
                   + [(160, -20), (150, -20)], dxfattribs={"color": 2})
    msp.add_spline([(120, 60), (135, 75), (150, 60)], dxfattribs={"color": 4})


def solid_drawing(doc, msp):
    msp.add_solid([(0, 0), (40, 0), (0, 30), (40, 30)], dxfattribs={"color": 1})
    msp.add_trace([(50, 0), (90, 10), (50, 30), (80, 40)], dxfattribs={"color": 3})
    msp.add_solid([(0, 40), (30, 40), (15, 70)], dxfattribs={"color": 5})


def face_drawing(doc, msp):
    msp.add_3dface([(0, 0, 0), (40, 0, 10), (40, 30, 20), (0, 30, 5)], dxfattribs={"color": 2})
    # Its second edge hidden.
    msp.add_3dface([(50, 0, 0), (90, 0, 0), (90, 30, 0), (50, 30, 0)],
                   dxfattribs={"color": 4, "invisible": 2})


def insert_drawing(doc, msp):
    leaf = doc.blocks.new("LEAF", base_point=(5, 5))
    leaf.add_line((0, 0), (10, 0), dxfattribs={"color": 1})
    leaf.add_arc((5, 5), 5, 0, 90, dxfattribs={"color": 0})  # BYBLOCK
    leaf.add_circle((5, 5), 2, dxfattribs={"color": 256})  # BYLAYER: the insert's layer
    tree = doc.blocks.new("TREE")
    tree.add_blockref("LEAF", (0, 0), dxfattribs={"rotation": 30, "color": 5})
    tree.add_blockref("LEAF", (20, 0), dxfattribs={"xscale": -1, "color": 6})
    tree.add_line((0, -8), (30, -8), dxfattribs={"color": 2})
    doc.layers.add("GREEN", color=3)
    msp.add_blockref("TREE", (0, 0), dxfattribs={"layer": "GREEN", "color": 4})
    msp.add_blockref("TREE", (60, 20), dxfattribs={"xscale": 0.7, "yscale": -0.7,
                                                   "rotation": -20, "layer": "GREEN"})
    # Scaled unevenly and turned: a shear, which an insert inside it could not
    # hold as an insert again (ezdxf would have to approximate), so on a leaf.
    msp.add_blockref("LEAF", (100, 0), dxfattribs={"xscale": 0.5, "yscale": 1.5,
                                                   "rotation": -20, "color": 1})
    array = msp.add_blockref("LEAF", (0, 40), dxfattribs={"color": 2})
    array.dxf.column_count = 3
    array.dxf.row_count = 2
    array.dxf.column_spacing = 15
    array.dxf.row_spacing = 14


def layer_drawing(doc, msp):
    doc.layers.add("RED", color=1)
    doc.layers.add("OFF", color=2).off()
    doc.layers.add("FROZEN", color=3).freeze()
    msp.add_line((0, 0), (50, 50), dxfattribs={"layer": "RED"})
    msp.add_line((0, 50), (50, 0), dxfattribs={"layer": "OFF"})
    msp.add_circle((25, 25), 10, dxfattribs={"layer": "FROZEN"})
    msp.add_circle((25, 25), 20, dxfattribs={"layer": "RED", "true_color": 0x00FF00})


def linetype_drawing(doc, msp):
    msp.add_line((0, 0), (100, 0), dxfattribs={"color": 1, "linetype": "DASHED",
                                               "ltscale": 10})
    msp.add_circle((50, 40), 30, dxfattribs={"color": 3, "linetype": "CENTER", "ltscale": 5})


def dimension_drawing(doc, msp):
    msp.add_line((0, 0), (60, 0), dxfattribs={"color": 7})
    dimension = msp.add_linear_dim(base=(0, 15), p1=(0, 0), p2=(60, 0),
                                   dxfattribs={"color": 3},
                                   override={"dimtxt": 0.0, "dimtad": 0})
    dimension.render()
    # Its text is compared by its box with the other texts: here only the lines.
    block = doc.blocks.get(dimension.dimension.dxf.geometry)
    for text in block.query("MTEXT"):
        block.delete_entity(text)
    # Arrowheads: the size of the style's table entry, of the entity's own
    # overrides (scaled), a named arrow block, and none.
    msp.add_leader([(80, 0), (90, 20), (110, 20)], dimstyle="Standard",
                   dxfattribs={"color": 5})
    msp.add_leader([(130, 25), (120, 5)], dxfattribs={"color": 1},
                   override={"dimasz": 2.0, "dimscale": 2.5})
    msp.add_leader([(20, 40), (50, 30), (60, 30)], dxfattribs={"color": 2},
                   override={"dimasz": 3.0, "dimldrblk": "CLOSED"})
    msp.add_leader([(100, 40), (80, 35)], dxfattribs={"color": 4, "has_arrowhead": 0})
    # In the colour of dimension lines, its own and the layer's.
    msp.add_leader([(0, 30), (15, 45)], dxfattribs={"color": 1}, override={"dimclrd": 6})
    doc.layers.add("LEADERS", color=4)
    msp.add_leader([(30, 60), (45, 45)], dxfattribs={"color": 1, "layer": "LEADERS"},
                   override={"dimclrd": 256})


def leader_path_drawing(doc, msp):
    # A spline path through the vertices, and a dot arrowhead: ezdxf's DOT
    # block is a donut, two wide half circles.
    msp.add_leader([(0, 0), (20, 15), (40, 5), (60, 20)], dxfattribs={"color": 3, "path_type": 1},
                   override={"dimasz": 4.0})
    msp.add_leader([(10, 40), (40, 40), (55, 30)], dxfattribs={"color": 6},
                   override={"dimasz": 4.0, "dimldrblk": "DOT"})


def mixed_drawing(doc, msp):
    for make in (line_drawing, circle_drawing, lwpolyline_drawing, spline_drawing):
        make(doc, msp)
    shifted = doc.blocks.new("SHAPES")
    solid_drawing(doc, shifted)
    ellipse_drawing(doc, shifted)
    fit_spline_drawing(doc, shifted)
    msp.add_blockref("SHAPES", (150, 0), dxfattribs={"rotation": 15})


def solid_hatch_drawing(doc, msp):
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (40, 0), (40, 30), (0, 30)], is_closed=True)
    hatch.paths.add_polyline_path([(10, 10), (30, 10), (20, 25)], is_closed=True)
    edges = msp.add_hatch(color=5).paths.add_edge_path()
    edges.add_line((50, 0), (90, 0))
    edges.add_arc((90, 15), 15, -90, 90)
    edges.add_line((90, 30), (50, 30))
    edges.add_line((50, 30), (50, 0))
    # Spline edges given by fit points alone, with and without end tangents.
    curved = msp.add_hatch(color=3).paths.add_edge_path()
    curved.add_spline(fit_points=[(0, 40), (20, 70), (40, 45), (60, 60)])
    curved.add_line((60, 60), (60, 40))
    curved.add_spline(fit_points=[(60, 40), (30, 35), (0, 40)], start_tangent=(-1, -1),
                      end_tangent=(-1, 1))


def pattern_hatch_drawing(doc, msp):
    hatch = msp.add_hatch()
    hatch.set_pattern_fill("ANSI31", color=3, scale=0.5)
    hatch.paths.add_edge_path().add_ellipse((20, 15), (20, 0), 0.6)


def text_drawing(doc, msp):
    msp.add_text("Slide 42", dxfattribs={"height": 10, "color": 2}).set_pos((5, 5))


def aligned_text_drawing(doc, msp):
    msp.add_text("Centre", dxfattribs={"height": 6, "rotation": 30, "color": 3}).set_pos(
        (50, 50), align="MIDDLE_CENTER")


def right_text_drawing(doc, msp):
    msp.add_text("Right", dxfattribs={"height": 8, "color": 4}).set_pos((50, 0),
                                                                         align="TOP_RIGHT")


def mtext_drawing(doc, msp):
    msp.add_mtext("First line\\PSecond", dxfattribs={"char_height": 5, "insert": (0, 20),
                                                      "color": 1})


# Czech letters, the %% codes and MTEXT codes, in a drawing of code page 1250
# and in a UTF-8 one. ezdxf's box of an MTEXT leaves its inline codes out, so
# the codes here keep the letters' size: drawn as text, they would widen it.
CZECH = "P\u0159\u00edzem\u00ed \u2013 p\u016fdorys 1:100"
SYMBOLS_2000 = "%%c 20 %%p0,1 45%%d \u201ePr\u016fm\u011br\u201c"
SYMBOLS_2018 = "\u00d8 20 \u00b10,1 45\u00b0 \u00d7 \u00b5m\u00b2 \u00a7 5\u20ac"
FORMATTED = ("{\\fArial|b1|i0;\u017dlu\u0165ou\u010dk\u00fd} {\\H1x;\\W1;k\u016f\u0148}"
             "\\P\\L\u00fap\u011bl\\l\\~\\T1;\u010f\u00e1belsk\u00e9 \\Q0;\\O\u00f3dy\\o")


def czech_text_drawing(doc, msp):
    msp.add_text(CZECH, dxfattribs={"height": 5, "color": 2}).set_pos((0, 0))


def symbol_text_drawing(doc, msp):
    symbols = SYMBOLS_2000 if doc.dxfversion == "AC1015" else SYMBOLS_2018
    msp.add_text(symbols, dxfattribs={"height": 4, "color": 3}).set_pos((10, 10))


def formatted_mtext_drawing(doc, msp):
    msp.add_mtext(FORMATTED, dxfattribs={"char_height": 5, "insert": (0, 20), "color": 5})


# Drawn in a font of their own: compared with ezdxf's box around the text.
# Each with the version ezdxf writes it in, and the code page of an R2000 one.
TEXT_DRAWINGS = {
    "text": ("R2010", text_drawing), "aligned_text": ("R2010", aligned_text_drawing),
    "right_text": ("R2010", right_text_drawing), "mtext": ("R2010", mtext_drawing),
    "czech_text_2000": ("R2000", czech_text_drawing),
    "symbol_text_2000": ("R2000", symbol_text_drawing),
    "formatted_mtext_2000": ("R2000", formatted_mtext_drawing),
    "czech_text_2018": ("R2018", czech_text_drawing),
    "symbol_text_2018": ("R2018", symbol_text_drawing),
    "formatted_mtext_2018": ("R2018", formatted_mtext_drawing),
}
TEXT_CODE_PAGE = "cp1250"

# Formatted MTEXT whose codes change nothing of the letters' shapes, against
# ezdxf's plain text of it: the same vectors.
UNSHAPED = ("{\\fArial|b1|i0;P\u0159\u00edzem\u00ed} \u2013 \\C3;\\A1;"
            "{\\pxqc;p\u016fdorys}\\P{\\C1;1:100}")

DRAWINGS = {
    "line": line_drawing, "point": point_drawing, "circle": circle_drawing,
    "arc": arc_drawing, "ellipse": ellipse_drawing, "lwpolyline": lwpolyline_drawing,
    "wide": wide_polyline_drawing, "wide_joints": wide_joints_drawing,
    "polyline": polyline_drawing, "spline": spline_drawing, "fit_spline": fit_spline_drawing,
    "solid": solid_drawing, "face": face_drawing, "insert": insert_drawing,
    "layer": layer_drawing, "linetype": linetype_drawing, "dimension": dimension_drawing,
    "leader_path": leader_path_drawing,
    "mixed": mixed_drawing, "solid_hatch": solid_hatch_drawing,
}

# Pattern lines, which ezdxf's flattening leaves out: inside the boundary.
PATTERN_DRAWINGS = {"pattern_hatch": pattern_hatch_drawing}


def nearest_index(rgb):
    """The screen colour number nearest to rgb, as the program maps true colours."""
    from ezdxf.colors import DXF_DEFAULT_COLORS, int2rgb
    best, best_distance = 7, None
    for index in range(1, 256):
        screen = int2rgb(DXF_DEFAULT_COLORS[index])
        distance = sum((a - b) ** 2 for a, b in zip(screen, rgb))
        if best_distance is None or distance < best_distance:
            best, best_distance = index, distance
    return best


def leaves(doc, entities, layer=None, block_colour=7, hidden_layers=()):
    """The entities that draw, inserts and dimensions taken apart, each with
    its colour number resolved as a CAD program shows it."""
    for entity in entities:
        own_layer = entity.dxf.get("layer", "0")
        effective_layer = layer if own_layer == "0" and layer else own_layer
        if effective_layer in hidden_layers:
            continue
        if entity.dxf.hasattr("true_color"):
            colour = nearest_index(ezdxf.colors.int2rgb(entity.dxf.true_color))
        else:
            colour = entity.dxf.get("color", 256)
            if colour == 0:
                colour = block_colour
            elif colour == 256:
                colour = abs(doc.layers.get(effective_layer).dxf.color)
        if entity.dxftype() == "INSERT" and entity.mcount > 1:
            yield from leaves(doc, entity.multi_insert(), layer, block_colour, hidden_layers)
        elif entity.dxftype() == "LEADER":
            # ezdxf colours a leader's parts by its DIMCLRD, BYBLOCK by group 77
            # that the leader does not have; dxf2sld draws them in the leader's
            # own colour then.
            parts = list(entity.virtual_entities())
            if DimStyleOverride(entity).get("dimclrd", 0) == 0:
                for part in parts:
                    part.dxf.color = 0
            yield from leaves(doc, parts, effective_layer, colour, hidden_layers)
        elif entity.dxftype() in ("INSERT", "DIMENSION"):
            yield from leaves(doc, entity.virtual_entities(), effective_layer, colour,
                              hidden_layers)
        else:
            yield entity, colour


def ezdxf_segments(doc, units_per_pixel):
    """ezdxf's flattening of the drawing: segments (x0, y0, x1, y1) with colours."""
    hidden = [layer.dxf.name for layer in doc.layers if layer.is_off() or layer.is_frozen()]
    segments = []
    for entity, colour in leaves(doc, doc.modelspace(), hidden_layers=hidden):
        if entity.dxftype() == "3DFACE":
            # ezdxf's primitive draws every edge; a CAD program shows the visible ones.
            corners = entity.wcs_vertices()
            for edge, (a, b) in enumerate(zip(corners, corners[1:] + corners[:1])):
                if not entity.is_invisible_edge(edge) and a != b:
                    segments.append((a.x, a.y, b.x, b.y, colour))
            continue
        for primitive in disassemble.to_primitives([entity],
                                                   max_flattening_distance=FINE * units_per_pixel):
            if primitive.mesh is not None:
                segments.extend(outline(primitive.mesh, colour))
                continue
            if primitive.path is not None:
                # Each part of a path of its own: a hatch's loops are not joined.
                parts = [list(part.flattening(FINE * units_per_pixel))
                         for part in primitive.path.sub_paths()]
                parts = [part for part in parts if part]
            if primitive.path is None or not parts:
                parts = [list(primitive.vertices())]
            for points in parts:
                if len(points) == 1:
                    points = points * 2
                for a, b in zip(points, points[1:]):
                    segments.append((a.x, a.y, b.x, b.y, colour))
    return segments


def outline(mesh, colour):
    """The edges of a mesh that only one of its faces has: the shape's outline."""
    count = {}
    for face in mesh.faces_as_vertices():
        for a, b in zip(face, face[1:] + face[:1]):
            key = tuple(sorted(((round(a.x, 9), round(a.y, 9)), (round(b.x, 9), round(b.y, 9)))))
            count[key] = count.get(key, 0) + 1
    return [(a[0], a[1], b[0], b[1], colour) for (a, b), seen in count.items() if seen == 1]


def fitted_view(segments):
    """The window around every segment, widened to the screen's proportions."""
    xs = [value for segment in segments for value in (segment[0], segment[2])]
    ys = [value for segment in segments for value in (segment[1], segment[3])]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    width, height = (x1 - x0) * 1.1 + 1, (y1 - y0) * 1.1 + 1
    ratio = (SCREEN[0] - 1) / (SCREEN[1] - 1)
    if width > height * ratio:
        height = width / ratio
    else:
        width = height * ratio
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2)


def to_pixels(segments, view):
    sx = (SCREEN[0] - 1) / (view[2] - view[0])
    sy = (SCREEN[1] - 1) / (view[3] - view[1])
    return numpy.array([((x0 - view[0]) * sx, (y0 - view[1]) * sy,
                         (x1 - view[0]) * sx, (y1 - view[1]) * sy, colour)
                        for x0, y0, x1, y1, colour in segments])


def distances(points, segments):
    """For each point, the distance to the nearest segment and that segment's index."""
    a = segments[:, 0:2][None, :, :]
    b = segments[:, 2:4][None, :, :]
    p = points[:, None, :]
    ab = b - a
    length = (ab ** 2).sum(axis=2)
    share = numpy.where(length > 0, ((p - a) * ab).sum(axis=2) / numpy.where(length > 0, length, 1),
                        0.0)
    share = numpy.clip(share, 0.0, 1.0)
    nearest = a + ab * share[:, :, None]
    distance = numpy.sqrt(((p - nearest) ** 2).sum(axis=2))
    return distance.min(axis=1), distance.argmin(axis=1)


def slide_vectors(slide):
    with open(slide, "rb") as stream:
        run = subprocess.run(["sldtoppm", "-verbose"], stdin=stream, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    if run.returncode != 0:
        raise SystemExit("sldtoppm cannot read %s" % slide)
    text = run.stderr.decode("latin-1")
    vectors = numpy.array([[int(value) for value in match.groups()]
                           for match in VECTOR_LINE.finditer(text)], dtype=float)
    return vectors, len(POLYGON_LINE.findall(text))


def samples(segments, step=0.5):
    """Points along each segment, at most step pixels apart."""
    points = []
    for x0, y0, x1, y1, _ in segments:
        count = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        for index in range(count + 1):
            share = index / count
            points.append((x0 + (x1 - x0) * share, y0 + (y1 - y0) * share))
    return numpy.array(points)


def check(name, slide, expected, dashed):
    vectors, polygons = slide_vectors(slide)
    if len(vectors) == 0:
        raise SystemExit("%s: no vectors" % name)
    ends = numpy.concatenate([vectors[:, 0:2], vectors[:, 2:4],
                              (vectors[:, 0:2] + vectors[:, 2:4]) / 2])
    away, _ = distances(ends, expected[:, 0:4])
    if away.max() > NEAR:
        worst = int(away.argmax()) % len(vectors)
        raise SystemExit("%s: the slide's vector %s lies %.2f pixels from ezdxf's drawing"
                         % (name, vectors[worst], away.max()))
    # Each vector near a curve of its own colour, judged by its middle, which
    # ends that several entities share cannot confuse.
    middles = (vectors[:, 0:2] + vectors[:, 2:4]) / 2
    for colour in set(vectors[:, 4]):
        mine = vectors[:, 4] == colour
        theirs = expected[expected[:, 4] == colour]
        away = distances(middles[mine], theirs[:, 0:4])[0] if len(theirs) else [math.inf]
        if max(away) > NEAR:
            raise SystemExit("%s: a vector in colour %d lies %.2f pixels from ezdxf's curves "
                             "of that colour" % (name, colour, max(away)))
    on_screen = [segment for segment in expected
                 if all(0 <= segment[i] <= SCREEN[i % 2] - 1 for i in range(4))]
    away, _ = distances(samples(on_screen), vectors[:, 0:4])
    if dashed:
        # ezdxf's flattening knows no linetypes: the dashes lie on its curves
        # (above) and leave gaps between them.
        if (away > NEAR).mean() < 0.05:
            raise SystemExit("%s: the dashed lines show no gaps" % name)
    elif away.max() > NEAR:
        raise SystemExit("%s: a point of ezdxf's drawing lies %.2f pixels from every vector"
                         % (name, away.max()))
    return len(vectors), polygons


def check_text_box(name, slide, expected, height, lines):
    """The box of the slide's vectors against ezdxf's box of the text: each
    side within a third of the text's height, the far end within a quarter
    of its length, as two fonts differ. Below a first line, ezdxf's box takes
    more room for each line than the 5/3 of the height that lines stand apart,
    so there the bottom may lie two heights a line higher."""
    vectors, _ = slide_vectors(slide)
    if len(vectors) == 0:
        raise SystemExit("%s: no vectors" % name)
    xs, ys = vectors[:, [0, 2]], vectors[:, [1, 3]]
    ours = (xs.min(), ys.min(), xs.max(), ys.max())
    theirs = (expected[:, [0, 2]].min(), expected[:, [1, 3]].min(),
              expected[:, [0, 2]].max(), expected[:, [1, 3]].max())
    slack = height / 3 + max(theirs[2] - theirs[0], theirs[3] - theirs[1]) / 4
    bottom_slack = slack + 2 * height * (lines - 1)
    if any(abs(a - b) > (bottom_slack if side == 1 else slack)
           for side, (a, b) in enumerate(zip(ours, theirs))):
        raise SystemExit("%s: the text's box %s, ezdxf's %s" % (name, ours, theirs))
    if set(vectors[:, 4]) != set(expected[:, 4]):
        raise SystemExit("%s: the text in colours %s, not %s" % (name, set(vectors[:, 4]),
                                                                set(expected[:, 4])))


def convert(dxf2sld, scratch, doc, name, form, view):
    """Saves the drawing in the form and makes its slide; the slide's path."""
    drawing = os.path.join(scratch, "%s_%s.dxf" % (name, form))
    doc.saveas(drawing, fmt=form)
    run = subprocess.run([dxf2sld, drawing, "/S", "%dx%d" % SCREEN,
                          "/V", ",".join(repr(value) for value in view)],
                         cwd=scratch, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = run.stdout.decode("latin-1")
    if run.returncode != 0 or "Vynechane" in output:
        raise SystemExit("%s (%s): dxf2sld ended %d:\n%s" % (name, form, run.returncode, output))
    return os.path.join(scratch, "%s_%s.SLD" % (name, form))


def inside_even_odd(points, segments):
    """Which points lie inside the closed outline that the segments make."""
    x, y = points[:, 0][:, None], points[:, 1][:, None]
    x0, y0, x1, y1 = (segments[:, index][None, :] for index in range(4))
    crosses = (y0 > y) != (y1 > y)
    with numpy.errstate(divide="ignore", invalid="ignore"):
        at = x0 + (x1 - x0) * (y - y0) / (y1 - y0)
    return ((crosses & (at > x)).sum(axis=1) % 2) == 1


def check_pattern(name, slide, boundary):
    """The slide's vectors on or inside the boundary, most of them at the
    pattern's 45 degrees."""
    vectors, _ = slide_vectors(slide)
    middles = (vectors[:, 0:2] + vectors[:, 2:4]) / 2
    near, _ = distances(middles, boundary[:, 0:4])
    inside = inside_even_odd(middles, boundary) | (near <= NEAR)
    if not inside.all():
        raise SystemExit("%s: a pattern line leaves the boundary" % name)
    slanted = numpy.abs(numpy.abs(vectors[:, 2] - vectors[:, 0]) -
                        numpy.abs(vectors[:, 3] - vectors[:, 1])) <= 2
    long_enough = numpy.hypot(vectors[:, 2] - vectors[:, 0], vectors[:, 3] - vectors[:, 1]) > 10
    if (slanted & long_enough).sum() < 10:
        raise SystemExit("%s: too few pattern lines at 45 degrees" % name)
    return len(vectors)


def main():
    dxf2sld, scratch = sys.argv[1:3]
    if shutil.which("sldtoppm") is None:
        print("sldtoppm is missing (tools/install-test-deps installs netpbm)")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for name, make in DRAWINGS.items():
        doc = ezdxf.new("R2010", setup=True)
        make(doc, doc.modelspace())
        coarse = ezdxf_segments(doc, 1.0)
        view = fitted_view(coarse)
        units_per_pixel = (view[2] - view[0]) / (SCREEN[0] - 1)
        expected = to_pixels(ezdxf_segments(doc, units_per_pixel), view)
        for form in ("asc", "bin"):
            slide = convert(dxf2sld, scratch, doc, name, form, view)
            vector_count, polygon_count = check("%s (%s)" % (name, form), slide, expected,
                                                 name == "linetype")
        print("%s: %d vectors, %d fills, within one pixel of ezdxf" % (name, vector_count,
                                                                        polygon_count))
    for name, make in PATTERN_DRAWINGS.items():
        doc = ezdxf.new("R2010", setup=True)
        make(doc, doc.modelspace())
        view = fitted_view(ezdxf_segments(doc, 1.0))
        units_per_pixel = (view[2] - view[0]) / (SCREEN[0] - 1)
        boundary = to_pixels(ezdxf_segments(doc, units_per_pixel), view)
        for form in ("asc", "bin"):
            slide = convert(dxf2sld, scratch, doc, name, form, view)
            count = check_pattern("%s (%s)" % (name, form), slide, boundary)
        print("%s: %d vectors inside the boundary" % (name, count))
    for name, (version, make) in TEXT_DRAWINGS.items():
        doc = ezdxf.new(version, setup=True)
        if version == "R2000":
            doc.encoding = TEXT_CODE_PAGE
        make(doc, doc.modelspace())
        box = ezdxf_segments(doc, 1.0)
        view = fitted_view(box)
        expected = to_pixels(box, view)
        entity = doc.modelspace()[0]
        height = entity.dxf.char_height if entity.dxftype() == "MTEXT" else entity.dxf.height
        for form in ("asc", "bin"):
            slide = convert(dxf2sld, scratch, doc, name, form, view)
            check_text_box("%s (%s)" % (name, form), slide, expected,
                           height * (SCREEN[0] - 1) / (view[2] - view[0]),
                           entity.text.count("\\P") + 1 if entity.dxftype() == "MTEXT" else 1)
        print("%s: the text's box near ezdxf's" % name)
    for version in ("R2000", "R2018"):
        slides = []
        for source in ("formatted", "plain"):
            doc = ezdxf.new(version)
            if version == "R2000":
                doc.encoding = TEXT_CODE_PAGE
            mtext = doc.modelspace().add_mtext(UNSHAPED, dxfattribs={"char_height": 5})
            if source == "plain":
                mtext.text = mtext.plain_text().replace("\n", "\\P")
            view = (-5.0, -40.0, 95.0, 35.0)
            vectors, _ = slide_vectors(
                convert(dxf2sld, scratch, doc, "unshaped_%s_%s" % (source, version), "asc", view))
            slides.append(vectors)
        if len(slides[0]) == 0 or not numpy.array_equal(slides[0][:, :4], slides[1][:, :4]):
            raise SystemExit("unshaped MTEXT (%s): its codes change the vectors of its "
                             "plain text" % version)
        print("unshaped MTEXT (%s): the vectors of its plain text" % version)
    return 0


if __name__ == "__main__":
    sys.exit(main())
