#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes SOLID entities through the DXF writer in both forms and reads them with ezdxf.

usage: check_dxf_solids.py WRITE_SOLID_DRAWINGS SCRATCH_DIRECTORY

Each drawing must load, pass ezdxf's audit without errors and hold exactly the
expected entities in order: SOLIDs with their four corners in the order
written, on layer "0", in their colour (colour 0 has no colour group, so ezdxf
reports BYLAYER), then the LINE drawn after them from where the pen stood
before them. Corners equal the last bit in binary files; in ASCII files they
are within half a unit of the sixth decimal and their texts are the exact
rounding of the expected value.
"""

import os
import shutil
import subprocess
import sys

from check_dxf_readers import POINT_CODES, Failures, check_entities, raw_entities

try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    sys.exit("ezdxf is missing: tools/install-test-deps installs python3-ezdxf")


def read_expected(path):
    entities = []
    with open(path) as expected:
        for text in expected:
            kind, colour, *points = text.split()
            entities.append((kind, int(colour), tuple(float.fromhex(p) for p in points)))
    return entities


def check_drawing(path, binary, expected, failures):
    label = os.path.basename(path)
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    failures.check(not auditor.has_errors,
                   f"{label}: audit errors {[e.message for e in auditor.errors]}")
    if not binary:
        recovered, recovery = recover.readfile(path)
        failures.check(not recovery.has_errors,
                       f"{label}: recover errors {[e.message for e in recovery.errors]}")

    entities = list(doc.modelspace())
    kinds = [e.dxftype() for e in entities]
    if not failures.check(kinds == [kind for kind, _, _ in expected],
                          f"{label}: entities {kinds}"):
        return
    raw = {kind: iter(raw_entities(path, binary, kind)) for kind in POINT_CODES}
    check_entities(label, entities, [next(raw[kind], []) for kind, _, _ in expected],
                   [(colour, points) for _, colour, points in expected], binary, failures)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    writer, directory = sys.argv[1:]
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    subprocess.run([writer, directory], check=True, timeout=60)

    failures = Failures()
    expected = read_expected(os.path.join(directory, "solids.entities"))
    failures.check(sum(kind == "SOLID" for kind, _, _ in expected) > 0, "no SOLIDs written")
    for form in ("binary", "ascii"):
        check_drawing(os.path.join(directory, f"solids-{form}.DXF"), form == "binary",
                      expected, failures)

    if failures.report():
        return 1
    print(f"ezdxf {ezdxf.__version__}: {len(expected)} entities read back in both forms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
