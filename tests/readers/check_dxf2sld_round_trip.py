#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The way back from sld2dxf is exact: a slide made into a drawing and back.

usage: check_dxf2sld_round_trip.py MAKE_WRITTEN_SLIDES SLD2DXF DXF2SLD SCRATCH SLIDE...

Every slide given, and every slide that make_written_slides writes (every
record kind, both byte orders), goes through sld2dxf in both DXF forms and
back through dxf2sld with the view that sld2dxf's scale implies: the screen
of the slide, (HighX+1)x(HighY+1), and the window 0,0,HighX*ScaleX,HighY*ScaleY.
The slide that comes back must give sld2dxf the same ASCII drawing, byte for
byte (so the same vectors in the same colours and order), and keep the
slide's screen, aspect and byte order. A slide whose vectors leave its own
screen comes back clipped to it: there, the vectors that lie on the screen
must come back the same, in their order, and no vector may be added.
"""

import glob
import os
import shutil
import struct
import subprocess
import sys


def header(path):
    """HighX, HighY, the aspect value and whether the words are high byte first."""
    with open(path, "rb") as slide:
        data = slide.read(31)
    high_first = data[29:31] == b"\x12\x34"
    order = ">" if high_first else "<"
    high_x, high_y = struct.unpack(order + "hh", data[19:23])
    aspect = struct.unpack("<i", data[23:27])[0]
    return high_x, high_y, aspect, high_first


def implied_view(high_x, high_y, aspect_value):
    """The window that sld2dxf's scale factors give the slide's screen."""
    aspect = aspect_value / 10000000.0
    scale_x, scale_y = float(high_x), float(high_y)
    if aspect > 1:
        scale_y *= aspect
    else:
        scale_x /= aspect
    return "0,0,%r,%r" % (high_x * (1 / scale_x), high_y * (1 / scale_y))


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        raise SystemExit("%s failed (%d):\n%s" % (" ".join(command), result.returncode,
                                                  result.stdout.decode("latin-1")))


def ascii_drawing(sld2dxf, slide, work):
    name = os.path.join(work, "check.dxf")
    run([sld2dxf, slide, name, "A"], work)
    with open(os.path.join(work, "check.DXF"), "rb") as drawing:
        return drawing.read()


def lines(drawing):
    """The LINE entities of an ASCII drawing of sld2dxf: (colour, x0, y0, x1, y1) texts."""
    values = drawing.decode("latin-1").split("\r\n")[1::2]
    found = []
    for index, value in enumerate(values):
        if value != "LINE":
            continue
        codes = drawing.decode("latin-1").split("\r\n")[0::2]
        end = index + 1
        while end < len(values) and codes[end].strip() != "0":
            end += 1
        groups = dict(zip((code.strip() for code in codes[index + 1:end]), values[index + 1:end]))
        found.append((groups.get("62", "0"), groups["10"], groups["20"], groups["11"],
                      groups["21"]))
    return found


def on_screen(line, width, height):
    x0, y0, x1, y1 = (float(value) for value in line[1:])
    return all(0 <= x <= width + 1e-6 for x in (x0, x1)) and all(
        0 <= y <= height + 1e-6 for y in (y0, y1))


def same_where_on_screen(expected, made, view):
    """True when the lines of expected that lie on the screen are those of made, in order."""
    width, height = (float(value) for value in view.split(",")[2:])
    kept = [line for line in lines(expected) if on_screen(line, width, height)]
    back = lines(made)
    if len(back) > len(lines(expected)):
        return False
    position = 0
    for line in back:
        if position < len(kept) and line == kept[position]:
            position += 1
    return position == len(kept)


def main():
    generator, sld2dxf, dxf2sld, scratch = sys.argv[1:5]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    written = os.path.join(scratch, "written")
    os.makedirs(written)
    run([generator, written], scratch)
    slides = sys.argv[5:] + sorted(glob.glob(os.path.join(written, "*.sld")))
    checked = 0
    for index, slide in enumerate(slides):
        high_x, high_y, aspect, high_first = header(slide)
        expected = ascii_drawing(sld2dxf, os.path.abspath(slide), scratch)
        for form in ("A", "B"):
            work = os.path.join(scratch, "%d%s" % (index, form))
            os.makedirs(work)
            command = [sld2dxf, os.path.abspath(slide), os.path.join(work, "drawing.dxf")]
            run(command + (["A"] if form == "A" else []), work)
            view = implied_view(high_x, high_y, aspect)
            back = [dxf2sld, "drawing", "/S", "%dx%d" % (high_x + 1, high_y + 1), "/V", view] + (["/B"] if high_first else [])
            run(back, work)
            made = os.path.join(work, "drawing.SLD")
            if header(made) != (high_x, high_y, aspect, high_first):
                raise SystemExit("%s (%s): header %s, not %s" % (
                    slide, form, header(made), (high_x, high_y, aspect, high_first)))
            drawn = ascii_drawing(sld2dxf, made, work)
            if drawn != expected and not same_where_on_screen(expected, drawn, view):
                raise SystemExit("%s (%s): the slide made from the drawing draws otherwise"
                                 % (slide, form))
            checked += 1
    print("%d round trips checked" % checked)


if __name__ == "__main__":
    main()
