#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the README's commands as written with the installed programs and
checks what they show and make: every console sample (a block whose first
line is "$ command") must be what the command shows, and the recipes for a
whole folder must convert, draw and collect every slide of a folder.

check_readme.py README --bin DIR --examples DIR --scratch DIR

The samples run in a scratch folder holding a copy of the examples and a
build/ folder of links to the installed programs, as a user runs them in the
source tree after the quick start.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

FENCE = re.compile(r"^```(\w*)$")
# The folder that the recipes work on: slides at its top and one in a folder
# below it, for the recipe that takes a whole tree.
FOLDER_SLIDES = {"house.sld": "house.sld", "d90.sld": "slides/D90.SLD",
                 "north.sld": "slides/NORTH.SLD", "more/stair.sld": "slides/STAIR.SLD"}


def fenced_blocks(text):
    """(language, lines, heading) of every fenced block, under its section's heading."""
    blocks, heading, language, lines = [], "", None, None
    for line in text.splitlines():
        fence = FENCE.match(line)
        if lines is None:
            if line.startswith("## "):
                heading = line[3:]
            elif fence:
                language, lines = fence.group(1), []
        elif fence and not fence.group(1):
            blocks.append((language, lines, heading))
            lines = None
        else:
            lines.append(line)
    return blocks


def as_shown(output):
    """The console's lines as a terminal shows them: CR LF ends, backspaces moving back."""
    shown = []
    for line in output.decode("ascii", "replace").replace("\r\n", "\n").split("\n"):
        cells, column = [], 0
        for character in line:
            if character == "\b":
                column = max(column - 1, 0)
                continue
            if column < len(cells):
                cells[column] = character
            else:
                cells.append(character)
            column += 1
        shown.append("".join(cells))
    while shown and shown[-1] == "":
        shown.pop()
    return shown


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def run(command, folder, bin_dir):
    environment = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"])
    return subprocess.run(["bash", "-euo", "pipefail", "-c", command], cwd=folder,
                          env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def check_sample(lines, options, number):
    """A console sample: its command, run in a fresh copy of the examples, shows its lines."""
    command, expected = lines[0][2:], lines[1:]
    folder = fresh_folder(os.path.join(options.scratch, f"sample-{number}"))
    shutil.copytree(options.examples, os.path.join(folder, "examples"))
    os.makedirs(os.path.join(folder, "build"))
    for program in os.listdir(options.bin):
        os.symlink(os.path.join(options.bin, program), os.path.join(folder, "build", program))
    completed = run(command, folder, options.bin)
    if completed.returncode != 0:
        return [f"'{command}' ended with {completed.returncode}: {completed.stderr!r}"]
    shown = as_shown(completed.stdout)
    if shown != expected:
        return [f"'{command}' shows\n  " + "\n  ".join(shown) + "\nwhere the README shows\n  " +
                "\n  ".join(expected)]
    return []


def check_folder_recipes(lines, options):
    """The recipes for a folder: a drawing beside every slide, the tree's too, the
    pictures and their gallery, and one library of the folder's slides."""
    folder = fresh_folder(os.path.join(options.scratch, "recipes"))
    for name, source in FOLDER_SLIDES.items():
        target = os.path.join(folder, "drawings", name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(options.examples, source), target)
    failures = []
    for command in lines:
        completed = run(command, folder, options.bin)
        if completed.returncode != 0:
            failures.append(f"'{command}' ended with {completed.returncode}: "
                            f"{completed.stdout!r} {completed.stderr!r}")
    for name in FOLDER_SLIDES:
        drawing = os.path.join(folder, "drawings", name[:-len(".sld")] + ".DXF")
        if not os.path.isfile(drawing) or b"\r\nLINE\r\n" not in open(drawing, "rb").read():
            failures.append(f"no ASCII drawing {drawing} beside its slide")
    top_slides = sorted(name[:-len(".sld")] for name in FOLDER_SLIDES if "/" not in name)
    for slide in top_slides:
        if not os.path.isfile(os.path.join(folder, "pictures", slide + ".svg")):
            failures.append(f"no picture pictures/{slide}.svg")
    gallery = os.path.join(folder, "pictures", "index.html")
    if not os.path.isfile(gallery):
        failures.append("no gallery pictures/index.html")
    listing = run("slb2dxf plans /L", folder, options.bin)
    names = sorted(line.split()[0].lower() for line in as_shown(listing.stdout)[4:-1])
    if listing.returncode != 0 or names != top_slides:
        failures.append(f"plans.SLB holds {names}, not the folder's slides {top_slides}: "
                        f"{as_shown(listing.stdout)}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("readme")
    parser.add_argument("--bin", required=True, help="the installed programs' folder")
    parser.add_argument("--examples", required=True, help="the source tree's examples/")
    parser.add_argument("--scratch", required=True, help="a folder for the runs, made afresh")
    options = parser.parse_args()
    options.bin = os.path.abspath(options.bin)
    options.examples = os.path.abspath(options.examples)
    fresh_folder(options.scratch)
    with open(options.readme, encoding="utf-8") as readme:
        blocks = fenced_blocks(readme.read())

    samples = [lines for language, lines, _ in blocks if not language and lines and
               lines[0].startswith("$ ")]
    recipes = [lines for language, lines, heading in blocks
               if language == "sh" and heading == "A whole folder"]
    failures = []
    if len(samples) < 4:
        failures.append(f"the README has {len(samples)} console samples, not one a program")
    if len(recipes) != 1:
        failures.append(f"the README has {len(recipes)} blocks of recipes for a folder, not one")
    for number, lines in enumerate(samples, 1):
        failures.extend(check_sample(lines, options, number))
    for lines in recipes:
        failures.extend(check_folder_recipes(lines, options))
    for failure in failures:
        print(f"{options.readme}: {failure}")
    if not failures:
        print(f"{options.readme}: {len(samples)} console samples as shown, the folder's recipes work")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
