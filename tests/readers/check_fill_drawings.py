#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Converts the fill slides with slb2dxf /F in both DXF forms and reads every file with ezdxf.

usage: check_fill_drawings.py MAKE_FILL_SLIDES SLB2DXF SCRATCH_DIRECTORY

Each drawing must load, pass ezdxf's audit without errors and hold exactly the
expected entities in the slide's order: every fill polygon as SOLIDs in its
colour, with its corners in DXF order and in the scale of the lines (equal to
the last bit in binary files, the exact six-decimal rounding in ASCII files),
no SOLID for a fill in colour 0, and the lines among them as without /F.
"""

import os
import shutil
import subprocess
import sys

from check_dxf_solids import check_drawing, read_expected
from check_dxf_readers import Failures

try:
    import ezdxf
except ImportError:
    sys.exit("ezdxf is missing: tools/install-test-deps installs python3-ezdxf")

FORMS = (("binary", []), ("ascii", ["/A"]))


def make_fill_drawings(make_slides, program, directory):
    """Writes the fill slides and converts them in both forms; gives the slide names."""
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    subprocess.run([make_slides, directory], check=True, timeout=60)
    for form, extra in FORMS:
        run = subprocess.run([program, "FILLS", "/F", "/D", form] + extra, cwd=directory,
                             capture_output=True, timeout=120, check=False)
        if run.returncode != 0 or run.stderr:
            sys.exit(f"slb2dxf FILLS /F {' '.join(extra)}: exit {run.returncode}, "
                     f"output {run.stdout[-200:]!r}, errors {run.stderr!r}")
    return sorted(n[:-len(".SLD")] for n in os.listdir(directory) if n.endswith(".SLD"))


def drawing_path(directory, form, name):
    return os.path.join(directory, form, name + ".DXF")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    make_slides, program, directory = sys.argv[1:]
    names = make_fill_drawings(make_slides, program, directory)

    failures = Failures()
    failures.check(len(names) > 0, "no slides were written")
    solid_count = 0
    for name in names:
        expected = read_expected(os.path.join(directory, name + ".entities"))
        solid_count += sum(kind == "SOLID" for kind, _, _ in expected)
        for form, _ in FORMS:
            check_drawing(drawing_path(directory, form, name), form == "binary", expected,
                          failures)
        print(f"{name}: {len(expected)} entities checked in both forms")

    if failures.report():
        return 1
    print(f"ezdxf {ezdxf.__version__}: {solid_count} SOLIDs of {len(names)} slides "
          "read back in both forms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
