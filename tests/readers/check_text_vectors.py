#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Compares the vectors of sld2txt's text with those Netpbm's sldtoppm lists.

usage: check_text_vectors.py SLD2TXT MAKE_WRITTEN_SLIDES SCRATCH_DIRECTORY SLIDE ...

For every slide given and every slide that make_written_slides writes (both
byte orders, every vector form), the points and colour at the end of each
vector line of `sld2txt SLIDE` must be the vectors that `sldtoppm -verbose`
lists, in order. sldtoppm lists a common-endpoint vector from its new end, so
each vector is compared as the pair of its ends in either order; it reads
neither the old header form nor records of the kinds 0x80..0xFA as the format
has them, so slides with those are left out, and said so.
"""

import os
import re
import shutil
import subprocess
import sys

from check_written_slides import sldtoppm_vectors, unordered

TEXT_VECTOR = re.compile(r"\((-?\d+),(-?\d+)\) \((-?\d+),(-?\d+)\) colour (\d+)$")


def text_vectors(sld2txt, slide_path):
    """The text's lines and the vectors at the ends of its vector lines."""
    run = subprocess.run([sld2txt, slide_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         check=True)
    if run.stderr:
        sys.exit(f"{slide_path}: sld2txt wrote on standard error: {run.stderr!r}")
    lines = run.stdout.decode("ascii").splitlines()
    vectors = []
    for line in lines:
        match = TEXT_VECTOR.search(line)
        if match:
            vectors.append(unordered(tuple(int(value) for value in match.groups())))
    return lines, vectors


def main():
    sld2txt, generator, scratch = sys.argv[1:4]
    if shutil.which("sldtoppm") is None:
        print("sldtoppm (Netpbm) is missing: tools/install-test-deps installs netpbm")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    subprocess.run([generator, scratch], check=True)
    slides = sys.argv[4:] + sorted(os.path.join(scratch, name) for name in os.listdir(scratch)
                                   if name.endswith(".sld"))
    failures = compared = 0
    for slide in slides:
        lines, found = text_vectors(sld2txt, slide)
        if lines[0].startswith("slide old") or any(line.startswith("skipped") for line in lines):
            print(f"{slide}: left out, sldtoppm reads its form otherwise")
            continue
        expected = sldtoppm_vectors(slide)
        compared += 1
        if found != expected or not found:
            failures += 1
            print(f"{slide}: the text has {len(found)} vectors, sldtoppm lists {len(expected)}")
        else:
            print(f"{slide}: {len(found)} vectors as sldtoppm lists them")
    if compared < 6:
        print(f"only {compared} slides compared")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
