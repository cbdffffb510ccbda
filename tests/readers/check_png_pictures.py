#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""sld2png's pictures against independent readers.

Netpbm's sldtoppm rasters every slide that it reads whole (the bundled
examples, the fuzz seeds and slides made here from a fixed seed) at the size
of sld2png's picture; Pillow decodes each PNG and pngcheck checks its every
chunk. On black, on white paper and transparent:

- Where it is drawn. A pixel is drawn where it differs from the paper (or,
  transparent, where it is not transparent). Each drawn pixel must have a drawn
  counterpart within one pixel in the other picture (its 3 x 3 neighbourhood)
  for at least NEAR_SHARE of either's drawn pixels: the two rasterisers step
  along a line alike but may round an end, or a polygon's edge, the other way.
  At least SAME_SHARE of sldtoppm's drawn pixels must be drawn at the very same
  place: all but a few where a picture has a pixel a screen point, about four
  in five where sldtoppm scales a screen whose pixels were not square, since
  it rounds the scaled points otherwise.
- In which colour. Where sldtoppm draws one of the colours 1-6 exactly and the
  picture draws at the same place, the picture must have that colour there or
  at a pixel beside, for at least COLOUR_SHARE of those pixels. Netpbm's table departs from the
  screen table from colour 8 on, which it draws white as it draws 7, so white
  is left out.

Then /S 32 of the house: every pixel drawn lies within one pixel of a vector
or fill that sldtoppm -verbose lists, scaled to the picture, and every vector
so scaled has a drawn pixel within one pixel of each of its points.

    check_png_pictures.py SLD2PNG EXAMPLES_DIR CORPUS_DIR SCRATCH_DIR

Needs Debian's netpbm and python3-pil; pngcheck where it can be had.
"""

import argparse
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

TIMEOUT_SECONDS = 120
NEAR_SHARE = 0.99
SAME_SHARE = 0.75
COLOUR_SHARE = 0.98
PAPERS = {"black": [], "white": ["/W"], "transparent": ["/T"]}
# Seeds that sldtoppm reads otherwise by design: before the first full vector
# it takes the last point as (32000, 32000), not (0, 0).
CORPUS_LEFT_OUT = ("every_colour.sld",)
HUES = {1: (255, 0, 0), 2: (255, 255, 0), 3: (0, 255, 0), 4: (0, 255, 255), 5: (0, 0, 255),
        6: (255, 0, 255), 7: (255, 255, 255)}
SEED = 29


def fail(message):
    print(f"check_png_pictures: {message}")
    sys.exit(1)


def run(command, **options):
    return subprocess.run(command, check=True, timeout=TIMEOUT_SECONDS, **options)


# ---- Slides made here.

def slide_bytes(records, high_x=639, high_y=479, aspect=13333333):
    header = b"AutoCAD Slide\r\n\x1a\x00\x56\x02" + struct.pack("<hhiHH", high_x, high_y, aspect,
                                                                   0, 0x1234)
    return header + b"".join(records) + b"\x00\xfc"


def vector(x0, y0, x1, y1):
    return struct.pack("<hhhh", x0, y0, x1, y1)


def colour(number):
    return bytes((number, 0xFF))


def fill(vertices):
    """A convex polygon: its opening record, vertices and closing record."""
    records = [struct.pack("<BBhh", 0, 0xFD, 0, -1)]
    records += [struct.pack("<BBhh", 0, 0xFD, x, y) for x, y in vertices]
    records.append(struct.pack("<BBhh", 0, 0xFD, 0, -1))
    return b"".join(records)


def random_slide(generator, high_x, high_y, aspect):
    """Lines long and short in colours 1-254 (255 is white, as paper is), some
    in colour 0 over others, and convex fills, whose rule both readers share."""
    records = []
    for _ in range(300):
        records.append(colour(generator.choice([0] + list(range(1, 255)) * 4)))
        x0, y0 = generator.randint(0, high_x), generator.randint(0, high_y)
        reach = generator.choice((3, 20, 200, 2000))
        x1 = min(max(x0 + generator.randint(-reach, reach), 0), high_x)
        y1 = min(max(y0 + generator.randint(-reach, reach), 0), high_y)
        records.append(vector(x0, y0, x1, y1))
    for _ in range(12):
        records.append(colour(generator.randint(1, 254)))
        cx, cy = generator.randint(0, high_x), generator.randint(0, high_y)
        radius = generator.randint(4, 60)
        count = generator.randint(3, 9)
        angles = sorted(generator.uniform(0, 2 * math.pi) for _ in range(count))
        # A vertex below the screen would read as the fill's end.
        records.append(fill([(min(max(int(cx + radius * math.cos(a)), 0), high_x),
                              min(max(int(cy + radius * math.sin(a)), 0), high_y))
                             for a in angles]))
    return slide_bytes(records, high_x, high_y, aspect)


def make_slides(folder):
    generator = random.Random(SEED)
    os.makedirs(folder)
    screens = {"VGA": (639, 479, 13333333), "SQUARE": (399, 399, 10000000),
               "PORTRAIT": (479, 639, 7500000), "STRETCHED": (639, 479, 10000000)}
    for name, screen in screens.items():
        with open(os.path.join(folder, name + ".SLD"), "wb") as out:
            out.write(random_slide(generator, *screen))


# ---- Pictures against sldtoppm.

def sources(examples, corpus, made):
    """(label, picture path relative to the run's folder, sldtoppm's arguments)."""
    found = [("house.sld", "house.png", [os.path.join(examples, "house.sld")])]
    for name in ("D90", "WINDOW", "NORTH", "STAIR"):
        found.append((f"symbols.slb({name})", f"symbols/{name}.png",
                      ["-lib", name, os.path.join(examples, "symbols.slb")]))
    for folder, subfolder in ((corpus, "corpus"), (made, "made")):
        for file_name in sorted(os.listdir(folder)):
            if file_name.lower().endswith(".sld") and file_name not in CORPUS_LEFT_OUT:
                found.append((file_name, os.path.join(subfolder, file_name[:-4] + ".png"),
                              [os.path.join(folder, file_name)]))
    return found


def sldtoppm_reads_whole(slide):
    listing = subprocess.run(["sldtoppm", "-verbose"] + slide, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True, timeout=TIMEOUT_SECONDS)
    return listing.returncode == 0 and not re.search(r"out of bounds|Bad |error", listing.stderr)


def sldtoppm_raster(slide, size, work):
    info = subprocess.run(["sldtoppm", "-info"] + slide, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, timeout=TIMEOUT_SECONDS).stderr
    natural = re.search(r"Original screen size (\d+)x(-?\d+)", info)
    scaling = []
    if not natural or (int(natural.group(1)), int(natural.group(2))) != size:
        scaling = ["-xsize", str(size[0]), "-ysize", str(size[1])]
    ppm = os.path.join(work, "reference.ppm")
    with open(ppm, "wb") as out:
        rastered = subprocess.run(["sldtoppm"] + scaling + slide, stdout=out,
                                  stderr=subprocess.DEVNULL, timeout=TIMEOUT_SECONDS)
    # Screens that it cannot raster (a negative side) stay uncompared.
    return Image.open(ppm).convert("RGB") if rastered.returncode == 0 else None


def threshold(image):
    return image.point(lambda value: 255 if value else 0)


def drawn_mask(image, paper):
    """255 where the picture draws, 0 where it shows the paper."""
    if paper == "transparent":
        return threshold(image.getchannel("A"))
    background = (0, 0, 0) if paper == "black" else (255, 255, 255)
    rgb = image.convert("RGB")
    difference = ImageChops.difference(rgb, Image.new("RGB", rgb.size, background))
    red, green, blue = difference.split()
    return threshold(ImageChops.lighter(ImageChops.lighter(red, green), blue))


def count(mask):
    return mask.histogram()[255]


def uncovered(mask, other):
    return count(ImageChops.subtract(mask, other.filter(ImageFilter.MaxFilter(3))))


def compare(label, picture, reference, paper):
    if picture.size != reference.size:
        return f"{label}: {picture.size} against sldtoppm's {reference.size}"
    mine = drawn_mask(picture, paper)
    theirs = drawn_mask(reference, "black")
    mine_count, their_count = count(mine), count(theirs)
    if mine_count == 0 or their_count == 0:
        return (f"{label}: nothing drawn" if mine_count != their_count else None)
    mine_alone, their_alone = uncovered(mine, theirs), uncovered(theirs, mine)
    same = count(ImageChops.multiply(mine, theirs))
    reference_colours = {rgb: number for number, rgb in HUES.items() if number != 7}
    mine_pixels, their_pixels = picture.convert("RGBA").load(), reference.load()
    mine_drawn = mine.load()
    compared = agreeing = 0
    for y in range(reference.height):
        for x in range(reference.width):
            number = reference_colours.get(their_pixels[x, y])
            if number is None or not mine_drawn[x, y]:
                continue
            compared += 1
            agreeing += any(mine_pixels[near_x, near_y][:3] == HUES[number]
                            for near_x in range(max(x - 1, 0), min(x + 2, reference.width))
                            for near_y in range(max(y - 1, 0), min(y + 2, reference.height)))
    print(f"  {label} ({paper}): {mine_count} pixels drawn, sldtoppm {their_count}; at the same "
          f"place {same / their_count:.2%}; within one pixel {1 - mine_alone / mine_count:.2%} "
          f"and {1 - their_alone / their_count:.2%}; colours {agreeing} of {compared}")
    failures = []
    if mine_alone > (1 - NEAR_SHARE) * mine_count:
        failures.append(f"{mine_alone} pixels drawn where sldtoppm draws none near")
    if their_alone > (1 - NEAR_SHARE) * their_count:
        failures.append(f"{their_alone} of sldtoppm's pixels with none drawn near")
    if same < SAME_SHARE * their_count:
        failures.append(f"only {same} of sldtoppm's {their_count} pixels at the same place")
    if compared and agreeing < COLOUR_SHARE * compared:
        failures.append(f"colours agree at {agreeing} of {compared} pixels")
    return f"{label} ({paper}): " + "; ".join(failures) if failures else None


def check_png_file(path):
    """Pillow decodes it whole; pngcheck, where there is one, finds no fault."""
    with Image.open(path) as image:
        if image.format != "PNG":
            return f"{path}: {image.format}, not PNG"
        image.load()
    if shutil.which("pngcheck"):
        checked = subprocess.run(["pngcheck", "-q", path], stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True, timeout=TIMEOUT_SECONDS)
        if checked.returncode != 0:
            return f"{path}: pngcheck: {checked.stdout.strip()}"
    return None


def check_papers(program, examples, corpus, made, scratch):
    failures = []
    compared = 0
    listed = sources(examples, corpus, made)
    for paper, switches in PAPERS.items():
        work = os.path.join(scratch, paper)
        os.makedirs(work)
        for example in ("house.sld", "symbols.slb"):
            shutil.copy(os.path.join(examples, example), work)
        run([program, "house.sld", "symbols.slb"] + switches, cwd=work, stdout=subprocess.DEVNULL)
        # Damaged seeds make the run end with 1; their pictures are not there.
        subprocess.run([program, corpus, "/D", "corpus"] + switches, cwd=work,
                       stdout=subprocess.DEVNULL, timeout=TIMEOUT_SECONDS)
        run([program, made, "/D", "made"] + switches, cwd=work, stdout=subprocess.DEVNULL)
        for label, picture_path, slide in listed:
            path = os.path.join(work, picture_path)
            if not os.path.exists(path):
                continue
            if problem := check_png_file(path):
                failures.append(problem)
                continue
            if not sldtoppm_reads_whole(slide):
                continue
            picture = Image.open(path).convert("RGBA")
            if paper != "transparent" and picture.getchannel("A").getextrema() != (255, 255):
                failures.append(f"{label} ({paper}): pixels that are not opaque")
            reference = sldtoppm_raster(slide, picture.size, work)
            if reference is None:
                continue
            if problem := compare(label, picture, reference, paper):
                failures.append(problem)
            compared += 1
    print(f"{compared} pictures compared with sldtoppm's")
    if compared < 3 * 14:
        failures.append(f"only {compared} pictures compared")
    return failures


# ---- /S 32.

def listed_items(slide):
    listing = subprocess.run(["sldtoppm", "-verbose"] + slide, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True, timeout=TIMEOUT_SECONDS).stderr
    vectors, polygons = [], []
    for line in listing.splitlines():
        if match := re.search(r"Vector \((-?\d+), (-?\d+)\) - \((-?\d+), (-?\d+)\)\s+Color (\d+)",
                              line):
            vectors.append(tuple(map(int, match.groups())))
        elif re.search(r"Polygon: \d+ points", line):
            polygons.append([])
        elif match := re.search(r"Point \d+:\s+\((-?\d+), (-?\d+)\)", line):
            polygons[-1].append(tuple(map(int, match.groups())))
    return vectors, polygons


def check_icon(program, examples, scratch):
    work = os.path.join(scratch, "icon")
    os.makedirs(work)
    shutil.copy(os.path.join(examples, "house.sld"), work)
    run([program, "house.sld", "/S", "32", "/O", "icon.png"], cwd=work, stdout=subprocess.DEVNULL)
    picture = Image.open(os.path.join(work, "icon.png")).convert("RGBA")
    if picture.size != (32, 24):
        return [f"/S 32: {picture.size}, not (32, 24)"]
    vectors, polygons = listed_items([os.path.join(work, "house.sld")])
    scale_x, scale_y = 32 / 640, 24 / 480

    def place(x, y):
        return ((x + 0.5) * scale_x - 0.5, (479 - y + 0.5) * scale_y - 0.5)

    # Where the scaled items lie, as pixels, then a pixel round them.
    allowed = Image.new("L", picture.size, 0)
    draw = ImageDraw.Draw(allowed)
    samples = []
    for x0, y0, x1, y1, colour_number in vectors:
        if colour_number == 0:
            continue
        (a, b), (c, d) = place(x0, y0), place(x1, y1)
        steps = max(1, int(max(abs(c - a), abs(d - b)) * 4))
        points = [(round(a + (c - a) * t / steps), round(b + (d - b) * t / steps))
                  for t in range(steps + 1)]
        samples.append(points)
        draw.point(points, fill=255)
    for vertices in polygons:
        draw.polygon([tuple(round(v) for v in place(*vertex)) for vertex in vertices], fill=255,
                     outline=255)
    allowed = allowed.filter(ImageFilter.MaxFilter(3))
    drawn = drawn_mask(picture, "black")
    failures = []
    stray = count(ImageChops.subtract(drawn, allowed))
    if stray:
        failures.append(f"/S 32: {stray} pixels drawn more than a pixel from every vector")
    near = drawn.filter(ImageFilter.MaxFilter(3)).load()
    unseen = sum(1 for points in samples
                 if any(not (0 <= x < 32 and 0 <= y < 24) or not near[x, y] for x, y in points))
    if unseen:
        failures.append(f"/S 32: {unseen} of {len(samples)} vectors not drawn within a pixel")
    print(f"/S 32: {count(drawn)} pixels drawn for {len(samples)} vectors, {stray} stray, "
          f"{unseen} vectors not drawn")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("examples")
    parser.add_argument("corpus")
    parser.add_argument("scratch")
    options = parser.parse_args()
    if not shutil.which("sldtoppm"):
        fail("sldtoppm is missing: tools/install-test-deps installs netpbm")
    program = os.path.abspath(options.program)
    scratch = os.path.abspath(options.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    made = os.path.join(scratch, "made-slides")
    make_slides(made)
    examples, corpus = os.path.abspath(options.examples), os.path.abspath(options.corpus)
    failures = check_papers(program, examples, corpus, made, scratch)
    failures += check_icon(program, examples, scratch)
    if failures:
        print("\n".join(failures))
        return 1
    print("every picture decoded whole and drawn as sldtoppm rasters its slide")
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
