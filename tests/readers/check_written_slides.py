#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the slide writer's slides with Netpbm's sldtoppm and compares its vectors.

usage: check_written_slides.py MAKE_WRITTEN_SLIDES SCRATCH_DIRECTORY

For every NAME.sld that make_written_slides writes, the vectors that
`sldtoppm -verbose` lists (ends and colour, in order) must be those of
NAME.vectors, which the generator worked out from what it handed the writer.
sldtoppm lists a common-endpoint vector from its new end, so each vector is
compared as the pair of its ends in either order, with its colour.
"""

import os
import re
import shutil
import subprocess
import sys

VECTOR_LINE = re.compile(r"Vector \((-?\d+), (-?\d+)\) - \((-?\d+), (-?\d+)\)\s+Color (\d+)")


def sldtoppm_vectors(slide_path):
    """The vectors sldtoppm -verbose lists, as tuples of five integers."""
    with open(slide_path, "rb") as slide:
        run = subprocess.run(["sldtoppm", "-verbose"], stdin=slide, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, check=True)
    return [unordered(tuple(int(value) for value in match.groups()))
            for match in VECTOR_LINE.finditer(run.stderr.decode("latin-1"))]


def unordered(vector):
    """A vector (x0, y0, x1, y1, colour) with its ends in one order."""
    x0, y0, x1, y1, colour = vector
    return (*min((x0, y0), (x1, y1)), *max((x0, y0), (x1, y1)), colour)


def main():
    generator, scratch = sys.argv[1:3]
    if shutil.which("sldtoppm") is None:
        print("sldtoppm (Netpbm) is missing: tools/install-test-deps installs netpbm")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    subprocess.run([generator, scratch], check=True)
    names = sorted(name[:-4] for name in os.listdir(scratch) if name.endswith(".sld"))
    if len(names) != 2:
        sys.exit(f"expected two slides, found {names}")
    failures = 0
    for name in names:
        with open(os.path.join(scratch, name + ".vectors")) as listing:
            expected = [unordered(tuple(int(value) for value in line.split()))
                        for line in listing]
        found = sldtoppm_vectors(os.path.join(scratch, name + ".sld"))
        if found != expected:
            failures += 1
            first = next((i for i, pair in enumerate(zip(found, expected)) if pair[0] != pair[1]),
                         min(len(found), len(expected)))
            print(f"{name}: sldtoppm lists {len(found)} vectors, expected {len(expected)};"
                  f" first difference at vector {first}")
        else:
            print(f"{name}: {len(found)} vectors as written")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
