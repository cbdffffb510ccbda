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

from check_dxf_readers import ASCII_TOLERANCE, BYLAYER, Failures, raw_entities, six_decimals

try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    sys.exit("ezdxf is missing: tools/install-test-deps installs python3-ezdxf")

POINT_CODES = {"SOLID": (10, 20, 11, 21, 12, 22, 13, 23), "LINE": (10, 20, 11, 21)}


def read_expected(path):
    entities = []
    with open(path) as expected:
        for text in expected:
            kind, colour, *points = text.split()
            entities.append((kind, int(colour), tuple(float.fromhex(p) for p in points)))
    return entities


def points_of(entity):
    if entity.dxftype() == "SOLID":
        corners = [entity.dxf.get(f"vtx{index}") for index in range(4)]
    else:
        corners = [entity.dxf.start, entity.dxf.end]
    return corners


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

    for index, (entity, (kind, colour, points)) in enumerate(zip(entities, expected)):
        where = f"{label} {kind} {index}"
        groups = next(raw[kind], [])
        failures.check(entity.dxf.layer == "0", f"{where}: layer {entity.dxf.layer!r}")
        codes = [code for code, _ in groups]
        wanted_codes = [0, 8] + ([62] if colour else []) + list(POINT_CODES[kind])
        failures.check(codes == wanted_codes, f"{where}: groups {codes}")
        if colour == 0:
            failures.check(entity.dxf.color == BYLAYER and not entity.dxf.hasattr("color"),
                           f"{where}: colour {entity.dxf.color} where 0 was written")
        else:
            failures.check(entity.dxf.color == colour,
                           f"{where}: colour {entity.dxf.color}, expected {colour}")
        corners = points_of(entity)
        failures.check(all(c is not None and c.z == 0 for c in corners),
                       f"{where}: a corner missing or not in the XY plane")
        if not all(c is not None for c in corners):
            continue
        got = tuple(value for c in corners for value in (c.x, c.y))
        if binary:
            failures.check(got == points,
                           f"{where}: {[p.hex() for p in got]} != {[p.hex() for p in points]}")
        else:
            failures.check(all(abs(g - p) <= ASCII_TOLERANCE for g, p in zip(got, points)),
                           f"{where}: {got} too far from {points}")
            texts = [value for code, value in groups if code in POINT_CODES[kind]]
            wanted = [six_decimals(p) for p in points]
            failures.check(texts == wanted, f"{where}: texts {texts}, expected {wanted}")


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
