#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""sld2svg's pictures as a person sees them, against an independent reader.

Netpbm's sldtoppm, a slide reader of its own, is the reference twice over:

1. What is drawn. For every slide that sldtoppm reads whole (the bundled
   examples and the fuzz seeds), the vectors and polygons that its -verbose
   listing gives must be those of sld2svg's picture, in order, each line
   either way round, in the colour the screen table gives. Every picture the
   test makes is parsed as XML first.

2. How it looks. Headless Chromium takes screenshots of single pictures at
   their natural size and of the gallery of the bundled examples, on black
   and on white paper; sldtoppm rasters the same slides, at the tiles' scale
   for the gallery. A pixel is drawn where it differs from the paper. The
   tolerance, and why: the two rasterisers place a one-pixel line's pixels
   differently wherever the line's centre runs between two pixel rows
   (sldtoppm steps from pixel to pixel, Chromium covers by area and smooths
   the edges), and they fill a polygon's edge pixels by different rules. So
   each drawn pixel must have a drawn counterpart within one pixel in the
   other (its 3 x 3 neighbourhood), and at most MISSING_SHARE of either's
   drawn pixels may lack one. Where both draw, the colours must agree by hue
   (brightness set aside, since smoothing dims a line's edge) for colours 1-7,
   for at least COLOUR_SHARE of sldtoppm's pixels; Netpbm's table departs from
   the screen table from colour 8 on, so other colours are not compared.

    check_pictures.py SLD2SVG EXAMPLES_DIR CORPUS_DIR SCRATCH_DIR [--screenshot PNG]

--screenshot also writes the gallery on black paper to PNG, as the README
shows it. Needs Debian's chromium, netpbm and python3-pil.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageChops, ImageFilter

SVG_NAMESPACE = "{http://www.w3.org/2000/svg}"
TIMEOUT_SECONDS = 120
MISSING_SHARE = 0.01
COLOUR_SHARE = 0.98
# A pixel counts as drawn when a channel differs from the paper by more than
# this: the faintest smoothing at a line's edge is left out.
DRAWN_THRESHOLD = 48
# The gallery's tiles: pictures fitted into 180 x 135 CSS pixels. sldtoppm's
# raster at that scale has a row and a column more (181 x 136), so its grid
# may sit a pixel from Chromium's: the best of the shifts by up to a pixel counts.
TILE_WIDTH, TILE_HEIGHT = 180, 135
TILE_SCALE = TILE_WIDTH / 640
TILE_SHIFTS = tuple((dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
GALLERY_WINDOW = (1100, 760)
PAPERS = ("black", "white")
# Seeds that sldtoppm reads otherwise by design: before the first full vector
# it takes the last point as (32000, 32000), not (0, 0).
CORPUS_LEFT_OUT = ("every_colour.sld",)

# The screen table for the colours compared here and the greys.
NAMED_COLOURS = {1: 0xFF0000, 2: 0xFFFF00, 3: 0x00FF00, 4: 0x00FFFF, 5: 0x0000FF,
                 6: 0xFF00FF, 7: 0xFFFFFF, 8: 0x808080, 9: 0xC0C0C0, 250: 0x333333,
                 251: 0x505050, 252: 0x696969, 253: 0x828282, 254: 0xBEBEBE, 255: 0xFFFFFF}


def screen_colour(number, paper):
    """0xRRGGBB of a colour number as the picture draws it, from the rule
    for 10-249: 24 hues in 10 shades, the odd ones half-way to white."""
    if number == 0:
        return 0x000000 if paper == "black" else 0xFFFFFF
    if number == 7:
        return 0xFFFFFF if paper == "black" else 0x000000
    if number in NAMED_COLOURS:
        return NAMED_COLOURS[number]
    hue, shade = divmod(number - 10, 10)
    value = (255, 204, 153, 127.5, 76.5)[shade // 2]
    saturation = 1.0 if shade % 2 == 0 else 0.5
    sector, along = divmod(hue * 15, 60)
    along /= 60
    share = [(1, along, 0), (1 - along, 1, 0), (0, 1, along), (0, 1 - along, 1),
             (along, 0, 1), (1, 0, 1 - along)][sector]
    rgb = 0
    for channel in share:
        rgb = rgb << 8 | int(value * (1 - saturation * (1 - channel)))
    return rgb


def run(command, **options):
    return subprocess.run(command, check=True, timeout=TIMEOUT_SECONDS, **options)


def fail(message):
    print(f"check_pictures: {message}")
    sys.exit(1)


# ---- What a picture draws.

PATH_TOKEN = re.compile(r"[MmLlHhVvZz]|[-+]?\d+")


def path_points(data):
    """Every point the path data reaches, as (x, y, starts a subpath, closes)."""
    tokens = PATH_TOKEN.findall(data)
    if "".join(tokens) != data.replace(" ", "").replace(",", ""):
        raise ValueError(f"path data that is not all commands and integers: {data[:80]}")
    points = []
    x = y = 0
    start = (0, 0)
    command = None
    index = 0
    while index < len(tokens):
        if tokens[index].isalpha():
            command = tokens[index]
            index += 1
            if command in "Zz":
                points[-1] = points[-1][:3] + (True,)
                x, y = start
                continue
        relative = command.islower() and points
        if command in "MmLl":
            dx, dy = int(tokens[index]), int(tokens[index + 1])
            index += 2
            x, y = (x + dx, y + dy) if relative else (dx, dy)
        elif command in "Hh":
            value = int(tokens[index])
            index += 1
            x = x + value if relative else value
        elif command in "Vv":
            value = int(tokens[index])
            index += 1
            y = y + value if relative else value
        else:
            raise ValueError(f"command {command} in {data[:80]}")
        moved = command in "Mm"
        if moved:
            start = (x, y)
            command = "L" if command == "M" else "l"
        points.append((x, y, moved, False))
    return points


def parse_colour(text):
    if not re.fullmatch(r"#[0-9a-f]{3}|#[0-9a-f]{6}", text):
        raise ValueError(f"colour {text}")
    digits = text[1:] if len(text) == 7 else "".join(digit * 2 for digit in text[1:])
    return int(digits, 16)


def picture_items(svg_path):
    """The picture parsed as XML: its size, background, and what it draws in
    order: ("line", rgb, (x0, y0), (x1, y1)) and ("polygon", rgb, [vertices]),
    in the slide's pixels (y upwards)."""
    root = ElementTree.parse(svg_path).getroot()
    if root.tag != SVG_NAMESPACE + "svg":
        raise ValueError("the document element is not SVG's svg")
    # The view runs half a pixel past the screen, from the lower of 0 and the
    # highest row (a screen's side may be negative) to the other.
    view = [float(value) for value in root.get("viewBox").split()]
    high_y = round(view[1] + 0.5) if view[1] < -0.5 else round(view[1] + view[3] - 0.5)
    background = None
    items = []
    for element in root:
        if element.tag == SVG_NAMESPACE + "rect":
            background = parse_colour(element.get("fill"))
        if element.tag != SVG_NAMESPACE + "path":
            continue
        stroke = parse_colour(element.get("stroke"))
        points = [(x, high_y - y, moved, closes)
                  for x, y, moved, closes in path_points(element.get("d"))]
        if element.get("fill") is not None:
            if parse_colour(element.get("fill")) != stroke or not points[-1][3]:
                raise ValueError("a polygon open or in two colours")
            items.append(("polygon", stroke, [point[:2] for point in points]))
            continue
        for before, point in zip(points, points[1:]):
            if not point[2]:
                items.append(("line", stroke, before[:2], point[:2]))
    return root, background, items


def sldtoppm_items(slide, work):
    """What sldtoppm -verbose lists, or None when it does not read the slide whole."""
    listing = subprocess.run(["sldtoppm", "-verbose"] + slide, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True, timeout=TIMEOUT_SECONDS,
                             cwd=work)
    if listing.returncode != 0 or re.search(r"out of bounds|Bad ", listing.stderr):
        return None
    items = []
    vector = re.compile(r"Vector \((-?\d+), (-?\d+)\) - \((-?\d+), (-?\d+)\)\s+Color (\d+)")
    polygon = re.compile(r"Polygon: (\d+) points, fill type \d+, color (\d+)")
    vertex = re.compile(r"Point \d+:\s+\((-?\d+), (-?\d+)\)")
    for line in listing.stderr.splitlines():
        if match := vector.search(line):
            x0, y0, x1, y1, colour = map(int, match.groups())
            items.append(("line", colour, (x0, y0), (x1, y1)))
        elif match := polygon.search(line):
            items.append(("polygon", int(match.group(2)), []))
        elif match := vertex.search(line):
            items[-1][2].append(tuple(map(int, match.groups())))
    return items


def same_items(drawn, listed, paper):
    if len(drawn) != len(listed):
        return f"{len(drawn)} things drawn, sldtoppm lists {len(listed)}"
    for index, (mine, theirs) in enumerate(zip(drawn, listed)):
        if mine[0] != theirs[0] or mine[1] != screen_colour(theirs[1], paper):
            return f"item {index}: {mine} against {theirs}"
        if mine[0] == "line" and mine[2:] not in (theirs[2:], theirs[:1:-1]):
            return f"line {index}: {mine} against {theirs}"
        if mine[0] == "polygon" and mine[2] != theirs[2]:
            return f"polygon {index}: {mine} against {theirs}"
    return None


# ---- How it looks.

def chromium_command():
    for name in ("chromium", "chromium-browser"):
        if shutil.which(name):
            return name
    fail("chromium is missing: tools/install-test-deps installs it")


def screenshot(url, size, png, scratch):
    """A headless Chromium screenshot of url in a window of size, nothing
    loaded from the network, a profile of its own."""
    profile = os.path.join(scratch, "profile-" + os.path.basename(png))
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(profile)
    command = [chromium_command(), "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", f"--user-data-dir={profile}", "--hide-scrollbars",
               "--force-device-scale-factor=1", f"--window-size={size[0]},{size[1]}",
               f"--screenshot={png}", url]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(profile, ignore_errors=True)
    return Image.open(png).convert("RGB")


def sldtoppm_raster(slide, work, scale=None):
    ppm = os.path.join(work, "reference.ppm")
    with open(ppm, "wb") as out:
        run(["sldtoppm"] + (["-scale", str(scale)] if scale else []) + slide, stdout=out,
            stderr=subprocess.DEVNULL, cwd=work)
    return Image.open(ppm).convert("RGB")


def drawn_mask(image, paper_rgb):
    """255 where the image differs from the paper, 0 elsewhere."""
    paper = Image.new("RGB", image.size, paper_rgb)
    difference = ImageChops.difference(image, paper).convert("RGB")
    channels = [channel.point(lambda value: 255 if value > DRAWN_THRESHOLD else 0)
                for channel in difference.split()]
    return ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])


def count(mask):
    return mask.histogram()[255]


def uncovered(mask, other):
    """Drawn pixels of mask with no drawn pixel of other in their 3 x 3 neighbourhood."""
    return count(ImageChops.subtract(mask, other.filter(ImageFilter.MaxFilter(3))))


HUES = {1: (255, 0, 0), 2: (255, 255, 0), 3: (0, 255, 0), 4: (0, 255, 255), 5: (0, 0, 255),
        6: (255, 0, 255), 7: (255, 255, 255)}


# On white paper a colour shows as what it takes away from the white: the
# complement of its colour on black, so red ink smoothed into the paper
# reads as a dim cyan, and black ink as white.
COMPLEMENTS = {1: 4, 4: 1, 2: 5, 5: 2, 3: 6, 6: 3, 7: 7}


def hue_of(rgb, paper):
    """The colour 1-7 that a drawn pixel stands nearest to, brightness set aside."""
    if paper == "white":
        number = hue_of(tuple(255 - channel for channel in rgb), "black")
        return COMPLEMENTS.get(number)
    top = max(rgb)
    if top <= DRAWN_THRESHOLD:
        return None
    scaled = tuple(channel * 255 / top for channel in rgb)
    return min(HUES, key=lambda number: sum((a - b) ** 2 for a, b in zip(scaled, HUES[number])))


def compare(label, mine, reference, paper, shifts=((0, 0),)):
    """Drawn pixels and colours of Chromium's picture against sldtoppm's.
    mine is a function of a shift (dx, dy) that gives Chromium's picture so
    shifted; the shift that leaves fewest pixels without a counterpart counts."""
    paper_rgb = (0, 0, 0) if paper == "black" else (255, 255, 255)
    reference_mask = drawn_mask(reference, (0, 0, 0))
    reference_count = count(reference_mask)
    best = None
    for shift in shifts:
        shifted = mine(shift)
        shifted_mask = drawn_mask(shifted, paper_rgb)
        alone = (uncovered(shifted_mask, reference_mask), uncovered(reference_mask, shifted_mask))
        if best is None or sum(alone) < sum(best[1]):
            best = (shifted, alone, shifted_mask)
    mine, (mine_alone, reference_alone), mine_mask = best
    mine_count = count(mine_mask)
    if reference_count == 0 or mine_count == 0:
        return f"{label}: nothing drawn ({mine_count} pixels, sldtoppm {reference_count})"
    # Colours where sldtoppm draws 1-7 exactly.
    reference_colours = {rgb: number for number, rgb in HUES.items()}
    width, height = reference.size
    mine_pixels, reference_pixels = mine.load(), reference.load()
    compared = agreeing = 0
    for y in range(height):
        for x in range(width):
            number = reference_colours.get(reference_pixels[x, y])
            if number is None:
                continue
            compared += 1
            near = [hue_of(mine_pixels[nx, ny], paper)
                    for nx in range(max(x - 1, 0), min(x + 2, width))
                    for ny in range(max(y - 1, 0), min(y + 2, height))]
            agreeing += number in near
    print(f"  {label}: {mine_count} pixels drawn, sldtoppm {reference_count}; without a "
          f"counterpart: {mine_alone} ({mine_alone / mine_count:.2%}) and {reference_alone} "
          f"({reference_alone / reference_count:.2%}); colours agreeing {agreeing} of {compared}")
    failures = []
    if mine_alone > MISSING_SHARE * mine_count:
        failures.append(f"{mine_alone} pixels drawn where sldtoppm draws none near")
    if reference_alone > MISSING_SHARE * reference_count:
        failures.append(f"{reference_alone} of sldtoppm's pixels with none drawn near")
    if compared and agreeing < COLOUR_SHARE * compared:
        failures.append(f"colours agree at {agreeing} of {compared} pixels")
    return f"{label}: " + "; ".join(failures) if failures else None


def tile_origins(image, paper, count_wanted):
    """The top left corners of the tiles' pictures: each tile a box of the
    paper's colour with a border, its TILE_WIDTH x TILE_HEIGHT picture 7 pixels in."""
    border = (64, 64, 64) if paper == "black" else (192, 192, 192)
    pixels = image.load()
    origins = []
    for y in range(1, image.height - TILE_HEIGHT - 10):
        for x in range(1, image.width - TILE_WIDTH - 10):
            if (pixels[x, y] == border and pixels[x + 1, y + 1] != border and
                    pixels[x - 1, y] != border and pixels[x, y - 1] != border and
                    pixels[x, y + 1] == border and pixels[x + 1, y] == border):
                origins.append((x + 7, y + 7))
    if len(origins) != count_wanted:
        fail(f"found {len(origins)} tiles in the gallery's screenshot, not {count_wanted}")
    return origins


# ---- The library's slides, cut out here.

# sldtoppm -lib fails now and then to find a slide whose name is short (D90:
# "not in library" in about one run of five), so it is given each slide of the
# library as a file of its own, cut out by the directory's own rule.
def library_extents(library):
    """{name: slide bytes} of every slide of the library: each extent runs to
    the next higher address of another slide, the last to the end of the file."""
    with open(library, "rb") as source:
        data = source.read()
    entries = []
    offset = 32
    while data[offset] != 0:
        name = data[offset:offset + 32].split(b"\0", 1)[0].decode("ascii")
        entries.append((name, int.from_bytes(data[offset + 32:offset + 36], "little")))
        offset += 36
    addresses = sorted({address for _, address in entries} | {len(data)})
    return {name: data[address:addresses[addresses.index(address) + 1]]
            for name, address in entries}


def library_slide_file(name, extent, folder):
    path = os.path.join(folder, name + ".sld")
    os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as slide:
        slide.write(extent)
    return path


# ---- The checks.

def slide_sources(examples, corpus, scratch):
    """(label, picture path relative to the run's folder, sldtoppm's
    arguments for the slide) for the examples, then the fuzz seeds."""
    sources = [("house.sld", "house.svg", ["house.sld"])]
    for name, extent in library_extents(os.path.join(examples, "symbols.slb")).items():
        sources.append((f"symbols.slb({name})", f"symbols/{name}.svg",
                        [library_slide_file(name, extent,
                                            os.path.join(scratch, "library-slides"))]))
    for file_name in sorted(os.listdir(corpus)) if corpus else []:
        if file_name.endswith(".sld") and file_name not in CORPUS_LEFT_OUT:
            sources.append((file_name, os.path.join("corpus", file_name[:-4] + ".svg"),
                            [os.path.join(corpus, file_name)]))
    return sources


def check_drawn_items(program, examples, corpus, scratch):
    failures = []
    compared = 0
    for paper in PAPERS:
        work = os.path.join(scratch, "items-" + paper)
        os.makedirs(os.path.join(work, "corpus"))
        for example in ("house.sld", "symbols.slb"):
            shutil.copy(os.path.join(examples, example), work)
        switches = ["/W"] if paper == "white" else []
        run([program, "house.sld", "symbols.slb"] + switches, cwd=work, stdout=subprocess.DEVNULL)
        # Damaged seeds make the run end with 1; their pictures are not there.
        subprocess.run([program, corpus, "/D", "corpus"] + switches, cwd=work,
                       stdout=subprocess.DEVNULL, timeout=TIMEOUT_SECONDS)
        for label, picture, slide in slide_sources(examples, corpus, scratch):
            if not os.path.exists(os.path.join(work, picture)):
                continue
            listed = sldtoppm_items(slide, work)
            try:
                _, background, drawn = picture_items(os.path.join(work, picture))
            except (ElementTree.ParseError, ValueError) as problem:
                failures.append(f"{picture} ({paper}): {problem}")
                continue
            if background != (0x000000 if paper == "black" else 0xFFFFFF):
                failures.append(f"{picture} ({paper}): background {background:06x}")
            if listed is None:
                continue
            if problem := same_items(drawn, listed, paper):
                failures.append(f"{label} ({paper}): {problem}")
            compared += 1
    print(f"drawn items: {compared} pictures compared with sldtoppm's listing")
    if compared < 20:
        failures.append(f"only {compared} pictures compared")
    return failures


def check_renderings(program, examples, scratch, gallery_png):
    failures = []
    for paper in PAPERS:
        work = os.path.join(scratch, "render-" + paper)
        os.makedirs(work)
        for example in ("house.sld", "symbols.slb"):
            shutil.copy(os.path.join(examples, example), work)
        switches = ["/W"] if paper == "white" else []
        run([program, "house.sld", "symbols.slb", "/H", "/D", "out"] + switches, cwd=work,
            stdout=subprocess.DEVNULL)
        sources = slide_sources(examples, None, scratch)
        # Single pictures at their natural size.
        for label, picture, slide in sources:
            svg = os.path.join(work, "out", picture)
            ElementTree.parse(svg)
            shot = screenshot("file://" + svg, (640, 480),
                              os.path.join(work, picture.replace("/", "-") + ".png"), scratch)
            reference = sldtoppm_raster(slide, work)
            size = reference.size
            if problem := compare(f"{label} ({paper})", lambda shift: shot.crop((0, 0) + size),
                                  reference, paper):
                failures.append(problem)
        # The gallery: each tile against sldtoppm's raster at the tile's scale.
        page = os.path.join(work, "out", "index.html")
        shot = screenshot("file://" + page, GALLERY_WINDOW,
                          os.path.join(work, "gallery.png"), scratch)
        if paper == "black" and gallery_png:
            shutil.copy(os.path.join(work, "gallery.png"), gallery_png)
        for (label, picture, slide), (x, y) in zip(sources,
                                                     tile_origins(shot, paper, len(sources))):
            reference = sldtoppm_raster(slide, work, TILE_SCALE).crop(
                (0, 0, TILE_WIDTH, TILE_HEIGHT))
            tile = lambda shift: shot.crop((x + shift[0], y + shift[1], x + shift[0] + TILE_WIDTH,
                                            y + shift[1] + TILE_HEIGHT))
            if problem := compare(f"tile {label} ({paper})", tile, reference, paper,
                                  TILE_SHIFTS):
                failures.append(problem)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("examples")
    parser.add_argument("corpus")
    parser.add_argument("scratch")
    parser.add_argument("--screenshot", help="also write the gallery's screenshot here")
    options = parser.parse_args()
    for tool in ("sldtoppm",):
        if not shutil.which(tool):
            fail(f"{tool} is missing: tools/install-test-deps installs netpbm")
    program = os.path.abspath(options.program)
    scratch = os.path.abspath(options.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    gallery_png = os.path.abspath(options.screenshot) if options.screenshot else None
    failures = check_drawn_items(program, os.path.abspath(options.examples),
                                 os.path.abspath(options.corpus), scratch)
    failures += check_renderings(program, os.path.abspath(options.examples), scratch,
                                 gallery_png)
    if failures:
        print("\n".join(failures))
        return 1
    print("every picture drawn as sldtoppm reads its slide, and rendered alike")
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
