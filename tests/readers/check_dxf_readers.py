#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Converts the reader slides in both DXF forms and reads every file with ezdxf.

usage: check_dxf_readers.py MAKE_READER_SLIDES SLD2DXF SCRATCH_DIRECTORY

Each drawing must load, pass ezdxf's audit without errors and hold exactly the
expected LINE entities: on layer "0", in the slide's colour (colour 0 has no
colour group, so ezdxf reports BYLAYER), with end points equal to the last bit
in binary files and within half a unit of the sixth decimal in ASCII files,
whose six-decimal texts must also be the exact rounding of the expected value.
"""

import decimal
import os
import shutil
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import recover
    from ezdxf.lldxf import tagger
except ImportError:
    sys.exit("ezdxf is missing: tools/install-test-deps installs python3-ezdxf")

BYLAYER = 256
# Half a unit of the sixth decimal, plus the rounding of the reader's own
# decimal-to-double conversion at the largest coordinates (32768).
ASCII_TOLERANCE = 0.0000005 + 1e-11
POINT_CODES = {"LINE": (10, 20, 11, 21), "SOLID": (10, 20, 11, 21, 12, 22, 13, 23)}
DONE = b" Hotovo.\r\n"


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition

    def report(self):
        """Prints the first 50 failures and how many there were; whether there were any."""
        for message in self.messages[:50]:
            print("FAILED:", message)
        if self.messages:
            print(f"{len(self.messages)} failures")
        return bool(self.messages)


def read_expected(path):
    lines = []
    with open(path) as expected:
        for text in expected:
            colour, *points = text.split()
            lines.append((int(colour), tuple(float.fromhex(p) for p in points)))
    return lines


def six_decimals(value):
    """The six-decimal text of a double: its exact value, halves away from zero."""
    exact = decimal.Decimal(value)
    rounded = abs(exact).quantize(decimal.Decimal("0.000001"), rounding=decimal.ROUND_HALF_UP)
    return ("-" if value < 0 else "") + format(rounded, "f")


def raw_entities(path, binary, kind="LINE"):
    """The groups of each entity of a kind as ezdxf's own tag loaders see the file."""
    if binary:
        with open(path, "rb") as dxf:
            tags = list(tagger.binary_tags_loader(dxf.read()))
    else:
        with open(path, encoding="cp1252", newline=None) as dxf:
            tags = list(tagger.ascii_tags_loader(dxf))
    entities = []
    for tag in tags:
        if tag.code == 0:
            entities.append([])
        if entities:
            entities[-1].append((tag.code, tag.value))
    return [groups for groups in entities if groups[0] == (0, kind)]


def points_of(entity):
    """The corners of a SOLID or the ends of a LINE, None where ezdxf has none."""
    if entity.dxftype() == "SOLID":
        return [entity.dxf.get(f"vtx{index}") for index in range(4)]
    return [entity.dxf.start, entity.dxf.end]


def check_entities(label, entities, raw, expected, binary, failures):
    """Checks each entity against its raw groups and its expected (colour, points): layer
    "0", the groups in order, the colour, and the points, exact in binary files and
    within the tolerance and as six-decimal texts in ASCII files."""
    for index, (entity, groups, (colour, points)) in enumerate(zip(entities, raw, expected)):
        kind = entity.dxftype()
        where = f"{label} {kind} {index}"
        failures.check(entity.dxf.layer == "0", f"{where}: layer {entity.dxf.layer!r}")
        codes = [code for code, _ in groups]
        wanted_codes = [0, 8] + ([62] if colour else []) + list(POINT_CODES[kind])
        failures.check(codes == wanted_codes, f"{where}: groups {codes}")
        if colour == 0:
            failures.check(entity.dxf.color == BYLAYER and not entity.dxf.hasattr("color"),
                           f"{where}: colour {entity.dxf.color} where 0 was expected")
        else:
            failures.check(entity.dxf.color == colour,
                           f"{where}: colour {entity.dxf.color}, expected {colour}")
        corners = points_of(entity)
        failures.check(all(c is not None and c.z == 0 for c in corners),
                       f"{where}: a point missing or not in the XY plane")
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


def check_drawing(path, binary, expected, failures):
    label = os.path.basename(path)
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    failures.check(not auditor.has_errors,
                   f"{label}: audit errors {[e.message for e in auditor.errors]}")
    if not binary:
        # The tolerant loader must agree that nothing needs mending.
        recovered, recovery = recover.readfile(path)
        failures.check(not recovery.has_errors,
                       f"{label}: recover errors {[e.message for e in recovery.errors]}")
        failures.check(len(recovered.modelspace().query("LINE")) == len(expected),
                       f"{label}: recover sees another number of LINEs")

    entities = list(doc.modelspace())
    lines = [e for e in entities if e.dxftype() == "LINE"]
    failures.check(len(entities) == len(lines), f"{label}: entities other than LINE")
    if not failures.check(len(lines) == len(expected),
                          f"{label}: {len(lines)} LINEs, expected {len(expected)}"):
        return
    raw = raw_entities(path, binary)
    if not failures.check(len(raw) == len(expected), f"{label}: raw LINE count {len(raw)}"):
        return

    check_entities(label, lines, raw, expected, binary, failures)


def convert(program, directory, arguments, failures):
    run = subprocess.run([program] + arguments, cwd=directory, capture_output=True,
                         timeout=60, check=False)
    failures.check(run.returncode == 0 and run.stdout.endswith(DONE) and not run.stderr,
                   f"sld2dxf {' '.join(arguments)}: exit {run.returncode}, "
                   f"output {run.stdout[-80:]!r}, errors {run.stderr!r}")
    return run.returncode == 0


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    make_slides, program, directory = sys.argv[1:]
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    subprocess.run([make_slides, directory], check=True, timeout=60)

    failures = Failures()
    names = sorted(n[:-len(".SLD")] for n in os.listdir(directory) if n.endswith(".SLD"))
    failures.check(len(names) > 0, "no slides were written")
    for name in names:
        expected = read_expected(os.path.join(directory, name + ".lines"))
        for form, extra in (("binary", []), ("ascii", ["/A"])):
            dxf_base = f"{name}-{form}"
            if convert(program, directory, [name + ".SLD", dxf_base] + extra, failures):
                check_drawing(os.path.join(directory, dxf_base + ".DXF"), form == "binary",
                              expected, failures)
        print(f"{name}: {len(expected)} LINEs checked in both forms")

    if failures.report():
        return 1
    print(f"ezdxf {ezdxf.__version__}: every drawing read back as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
