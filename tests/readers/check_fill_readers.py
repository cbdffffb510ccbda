#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads slb2dxf /F's ASCII drawings with GDAL/OGR or LibreCAD.

usage: check_fill_readers.py ogr|librecad MAKE_FILL_SLIDES SLB2DXF SCRATCH_DIRECTORY

ogr: ogrinfo must read every drawing with one feature per entity, in order:
a POLYGON for each SOLID whose area is the SOLID's (so the reader takes the
corners in DXF order, 1 2 4 3 round the outline), in one brush colour per
colour number, and a LINESTRING for each line.

librecad: librecad dxf2pdf must print drawings of fills; the PDF must fill at
least one path for each SOLID, and the filled area's share of the drawing's
extent must be the SOLIDs' (within 1 %). Its colours are the printer's (colour
7 prints black on paper), so only the areas are compared.

Where the reader is missing, the test says so and is left out (exit code 77).
"""

import math
import os
import re
import shutil
import subprocess
import sys
import zlib

from check_dxf_solids import read_expected
from check_fill_drawings import drawing_path, make_fill_drawings

SKIPPED = 77
# Six decimals of drawing units on corners near 1.0, and the reader's own.
AREA_TOLERANCE = 1e-5
SHARE_TOLERANCE = 0.01
# Slides the printer is given: fills of every kind, with lines among them.
PRINTED = ("SHAPES", "LARGEST", "CROSSED", "NORTH")


def outline_area(points):
    return abs(sum(points[i][0] * points[(i + 1) % len(points)][1] -
                   points[(i + 1) % len(points)][0] * points[i][1]
                   for i in range(len(points)))) / 2


def solid_outline(points):
    """Corners 1 2 4 3 of a SOLID's eight coordinates."""
    corners = [(points[i], points[i + 1]) for i in range(0, 8, 2)]
    return [corners[0], corners[1], corners[3], corners[2]]


def ogr_features(path):
    run = subprocess.run(["ogrinfo", "-ro", "-al", path], capture_output=True, text=True,
                         timeout=60, check=False)
    if run.returncode != 0:
        return None, run.stderr
    features = []
    style = None
    for line in run.stdout.splitlines():
        line = line.strip()
        if line.startswith("OGRFeature("):
            style = None
        elif line.startswith("Style = "):
            style = line[len("Style = "):]
        elif line.startswith(("POLYGON", "LINESTRING")):
            kind = line.split(" ", 1)[0]
            numbers = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", line)]
            points = list(zip(numbers[0::2], numbers[1::2]))
            features.append((kind, style, points))
    return features, ""


def check_ogr(directory, names, failures):
    for name in names:
        expected = read_expected(os.path.join(directory, name + ".entities"))
        features, errors = ogr_features(drawing_path(directory, "ascii", name))
        if features is None:
            failures.append(f"{name}: ogrinfo failed: {errors.strip()}")
            continue
        kinds = ["POLYGON" if kind == "SOLID" else "LINESTRING" for kind, _, _ in expected]
        if [kind for kind, _, _ in features] != kinds:
            failures.append(f"{name}: ogrinfo saw {len(features)} features, not the "
                            f"{len(expected)} entities in order")
            continue
        brushes = {}
        for index, ((kind, colour, points), (_, style, got)) in enumerate(zip(expected, features)):
            if kind != "SOLID":
                continue
            # A closed ring repeats its first point.
            ring = got[:-1] if len(got) > 1 and got[0] == got[-1] else got
            wanted = outline_area(solid_outline(points))
            if abs(outline_area(ring) - wanted) > AREA_TOLERANCE * max(1.0, wanted):
                failures.append(f"{name} SOLID {index}: area {outline_area(ring)}, "
                                f"expected {wanted}")
            brushes.setdefault(colour, set()).add(style)
        for colour, styles in brushes.items():
            if len(styles) != 1 or None in styles:
                failures.append(f"{name}: colour {colour} drawn in styles {sorted(map(str, styles))}")
        print(f"{name}: {len(features)} features read by ogrinfo")


# ---- PDF content, as Qt's printer writes it: numbers, then an operator.

TOKEN = re.compile(rb"-?\d*\.?\d+|[A-Za-z*]+|/\w+|\[[^\]]*\]")


def pdf_contents(path):
    with open(path, "rb") as pdf:
        data = pdf.read()
    contents = []
    for match in re.finditer(rb"stream\r?\n(.*?)\r?\nendstream", data, re.S):
        try:
            contents.append(zlib.decompress(match.group(1)))
        except zlib.error:
            contents.append(match.group(1))
    return contents


def pdf_paths(contents):
    """Each painted path: its points, whether filled, and the fill colour then."""
    paths = []
    for content in contents:
        numbers = []
        points = []
        colour = None
        for token in TOKEN.findall(content):
            if re.fullmatch(rb"-?\d*\.?\d+", token):
                numbers.append(float(token))
                continue
            if token in (b"m", b"l") and len(numbers) >= 2:
                points.append((numbers[-2], numbers[-1]))
            elif token == b"scn":
                colour = tuple(numbers[-3:])
            elif token in (b"f", b"f*", b"F", b"B", b"B*", b"b", b"b*", b"S", b"s"):
                paths.append((points, token not in (b"S", b"s"), colour))
                points = []
            elif token == b"n":
                points = []
            numbers = []
    return paths


def extent_area(point_lists):
    xs = [x for points in point_lists for x, _ in points]
    ys = [y for points in point_lists for _, y in points]
    return (max(xs) - min(xs)) * (max(ys) - min(ys))


def check_librecad(directory, failures):
    # No display, and its settings in the scratch directory, not the user's.
    home = os.path.join(directory, "librecad-home")
    os.makedirs(home, mode=0o700, exist_ok=True)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home,
                       XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home)
    for name in PRINTED:
        expected = read_expected(os.path.join(directory, name + ".entities"))
        pdf = os.path.join(directory, "ascii", name + ".pdf")
        run = subprocess.run(["librecad", "dxf2pdf", "-a", "-o", pdf,
                              drawing_path(directory, "ascii", name)],
                             capture_output=True, env=environment, timeout=120, check=False)
        if run.returncode != 0 or not os.path.exists(pdf):
            failures.append(f"{name}: librecad dxf2pdf exit {run.returncode}")
            continue
        paths = [path for path in pdf_paths(pdf_contents(pdf)) if path[0]]
        filled = [path for path in paths if path[1]]
        solids = [(colour, solid_outline(points)) for kind, colour, points in expected
                  if kind == "SOLID"]
        if len(filled) < len(solids):
            failures.append(f"{name}: {len(filled)} filled paths for {len(solids)} SOLIDs")
            continue
        every = [points for points, _, _ in paths]
        drawn_share = sum(outline_area(points) for points, _, _ in filled) / extent_area(every)
        entity_points = [solid_outline(points) if kind == "SOLID" else
                         [(points[0], points[1]), (points[2], points[3])]
                         for kind, _, points in expected]
        wanted_share = sum(outline_area(outline) for _, outline in solids) / extent_area(
            entity_points)
        if abs(drawn_share - wanted_share) > SHARE_TOLERANCE * wanted_share:
            failures.append(f"{name}: filled share {drawn_share:.4f}, expected {wanted_share:.4f}")
        print(f"{name}: {len(filled)} filled paths for {len(solids)} SOLIDs, filled share "
              f"{drawn_share:.4f} (SOLIDs {wanted_share:.4f})")


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("ogr", "librecad"):
        sys.exit(__doc__)
    reader, make_slides, program, directory = sys.argv[1:]
    tool = "ogrinfo" if reader == "ogr" else "librecad"
    if shutil.which(tool) is None:
        package = "gdal-bin" if reader == "ogr" else "librecad"
        print(f"{tool} is missing (Debian's {package}; tools/install-test-deps installs it): "
              "test left out")
        return SKIPPED
    names = make_fill_drawings(make_slides, program, directory)
    failures = []
    if reader == "ogr":
        check_ogr(directory, names, failures)
    else:
        check_librecad(directory, failures)
    for message in failures[:50]:
        print("FAILED:", message)
    if failures:
        return 1
    print(f"{tool} read every SOLID of the ASCII drawings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
