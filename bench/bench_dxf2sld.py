#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""dxf2sld on a large drawing against ezdxf merely reading it, in one run.

usage: bench/bench_dxf2sld.py DXF2SLD [--megabytes 10] [--runs 5] [--work DIR]

Makes a drawing of about the size asked for with ezdxf (lines, arcs,
circles, polylines with bulges, texts, inserts of a block, a hatch every so
often; seed fixed), saved in both forms, and times, back to back, whole
dxf2sld processes converting it against ezdxf.readfile in this process,
each the median of its runs. Prints a Markdown table with the ratio and
dxf2sld's peak memory (its largest resident set) per megabyte of drawing.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import ezdxf


def make_drawing(path_ascii, path_binary, megabytes):
    generator = random.Random(1234)
    doc = ezdxf.new("R2010", setup=True)
    msp = doc.modelspace()
    block = doc.blocks.new("SYMBOL")
    block.add_circle((0, 0), 1)
    block.add_line((-1, -1), (1, 1))
    block.add_text("S", dxfattribs={"height": 0.5})
    for layer, colour in (("WALLS", 1), ("DOORS", 3), ("TEXT", 5)):
        doc.layers.add(layer, color=colour)
    count = 0
    while True:
        for _ in range(1000):
            x, y = generator.uniform(0, 1000), generator.uniform(0, 1000)
            kind = generator.randrange(8)
            layer = ("WALLS", "DOORS", "TEXT")[kind % 3]
            if kind < 3:
                msp.add_line((x, y), (x + generator.uniform(-20, 20), y + generator.uniform(-20, 20)),
                             dxfattribs={"layer": layer})
            elif kind == 3:
                msp.add_arc((x, y), generator.uniform(1, 10), generator.uniform(0, 360),
                            generator.uniform(0, 360), dxfattribs={"layer": layer})
            elif kind == 4:
                msp.add_circle((x, y), generator.uniform(1, 10), dxfattribs={"layer": layer})
            elif kind == 5:
                msp.add_lwpolyline([(x, y, 0, 0, 0.3), (x + 5, y, 0, 0, 0), (x + 5, y + 5)],
                                   format="xyseb", dxfattribs={"layer": layer})
            elif kind == 6:
                msp.add_text("Room %d" % count, dxfattribs={"height": 2, "layer": "TEXT"}
                             ).set_pos((x, y))
            else:
                msp.add_blockref("SYMBOL", (x, y), dxfattribs={"rotation": generator.uniform(0, 360)})
            count += 1
        if count % 20000 == 0:
            hatch = msp.add_hatch(color=2)
            hatch.paths.add_polyline_path([(x, y), (x + 10, y), (x + 10, y + 10)], is_closed=True)
        doc.saveas(path_ascii)
        if os.path.getsize(path_ascii) >= megabytes * 1000000:
            break
    doc.saveas(path_binary, fmt="bin")
    return count


def time_program(command, runs, cwd):
    """The median wall time of runs whole processes, and the largest peak
    resident set (KiB) as GNU time measures it: the resource use of a child
    of this process would count the interpreter it was forked from."""
    times, peaks = [], []
    report = os.path.join(cwd, "time.txt")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - start)
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + command, cwd=cwd,
                       stdout=subprocess.DEVNULL, check=True)
        with open(report) as lines:
            peaks.append(int(lines.read().split()[-1]))
    return statistics.median(times), max(peaks)


def time_ezdxf(path, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        ezdxf.readfile(path)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dxf2sld")
    parser.add_argument("--megabytes", type=float, default=10)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work")
    arguments = parser.parse_args()
    work = arguments.work or tempfile.mkdtemp(prefix="dxf2sld-bench-")
    os.makedirs(work, exist_ok=True)
    ascii_path = os.path.join(work, "large.dxf")
    binary_path = os.path.join(work, "large_binary.dxf")
    entities = make_drawing(ascii_path, binary_path, arguments.megabytes)
    print("| Drawing | Size | dxf2sld | ezdxf.readfile | Ratio | dxf2sld peak memory |")
    print("|---|---|---|---|---|---|")
    for name, path in (("ASCII", ascii_path), ("binary", binary_path)):
        size = os.path.getsize(path) / 1e6
        ours, peak = time_program([os.path.abspath(arguments.dxf2sld), path, "/D", work],
                                  arguments.runs, work)
        theirs = time_ezdxf(path, max(1, arguments.runs // 2))
        print("| %s, %d entities | %.1f MB | %.0f ms | %.0f ms | %.0f times as fast | %.1f MB, %.2f MB per MB |"
              % (name, entities, size, ours * 1000, theirs * 1000, theirs / ours, peak / 1024,
                 peak / 1024 / size))
    if not arguments.work:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
