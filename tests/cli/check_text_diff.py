#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""git diff of a slide and a library changed in one record shows one record.

usage: check_text_diff.py SLD2TXT_FOLDER TXT2SLD SLIDE LIBRARY SCRATCH_DIRECTORY

A scratch repository is set up with the two lines the README gives
(.gitattributes and the textconv setting, sld2txt found on PATH), the slide
and the library are committed, one vector record of each is changed (through
its text and txt2sld), and `git diff` must show exactly that record's line
removed and its new line added for each file, nothing else changed. Then a
damaged slide whose damage moves: git diff stops at it with the plain driver
(sld2txt ends with exit code 1), and shows its damage line changed with the
driver that the manual page gives for damaged slides.
"""

import os
import shutil
import subprocess
import sys


DAMAGED_DRIVER = 'f() { sld2txt "$@"; test $? -le 1; }; f'


def run(arguments, directory, environment, check=True):
    completed = subprocess.run(arguments, cwd=directory, env=environment, check=check,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return completed.stdout.decode("ascii") if check else completed


def damaged_slide_diff(repository, slide, environment):
    """The failures of the damaged slide's diff with either driver."""
    with open(slide, "rb") as source:
        whole = source.read()
    damaged = os.path.join(repository, "damaged.sld")
    with open(damaged, "wb") as out:
        out.write(whole[:100])
    run(["git", "add", "."], repository, environment)
    run(["git", "commit", "-q", "-m", "damaged"], repository, environment)
    with open(damaged, "wb") as out:
        out.write(whole[:110])
    failures = []
    plain = run(["git", "diff", "--no-color"], repository, environment, check=False)
    if plain.returncode == 0:
        failures.append("git diff went on past a damaged slide with the plain driver")
    wrapped = run(["git", "-c", "diff.slide.textconv=" + DAMAGED_DRIVER, "diff", "-U0",
                   "--no-color"], repository, environment)
    changed = [line for line in wrapped.splitlines()
               if line[:1] in "+-" and not line.startswith(("---", "+++"))]
    if not any(line.startswith("-damage at ") for line in changed) or \
            not any(line.startswith("+damage at ") for line in changed):
        failures.append("the damaged slide's diff shows no damage line changed:\n" + wrapped)
    return failures


def change_one_record(text):
    """The text with its first full vector's end moved one pixel right, and
    the vector's line before and after. The end is no base of the offsets
    that follow, so no other line changes."""
    lines = text.split("\n")
    index = next(i for i, line in enumerate(lines) if line.startswith("vector "))
    old = lines[index]
    words = old.split()
    x0, y0, x1, y1 = (int(value) for value in words[1:5])
    x1 = x1 + 1 if x1 < 32767 else x1 - 1
    lines[index] = f"vector {x0} {y0} {x1} {y1}"
    new = f"vector {x0} {y0} {x1} {y1} ({x0},{y0}) ({x1},{y1}) colour {words[-1]}"
    return "\n".join(lines), old, new


def main():
    tools, txt2sld, slide, library, scratch = sys.argv[1:6]
    if shutil.which("git") is None:
        print("git is missing: tools/install-test-deps installs it")
        return 77
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    environment = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"],
                       GIT_CONFIG_NOSYSTEM="1", HOME=scratch, LC_ALL="C")
    repository = os.path.join(scratch, "repository")
    os.makedirs(repository)
    run(["git", "init", "-q"], repository, environment)
    run(["git", "config", "user.email", "test@example.com"], repository, environment)
    run(["git", "config", "user.name", "Test"], repository, environment)
    # The README's two lines.
    with open(os.path.join(repository, ".gitattributes"), "w") as attributes:
        attributes.write("*.sld diff=slide\n*.slb diff=slide\n")
    run(["git", "config", "diff.slide.textconv", "sld2txt"], repository, environment)
    shutil.copy(slide, os.path.join(repository, "plan.sld"))
    shutil.copy(library, os.path.join(repository, "symbols.slb"))
    run(["git", "add", "."], repository, environment)
    run(["git", "commit", "-q", "-m", "slides"], repository, environment)

    changes = {}
    for name in ("plan.sld", "symbols.slb"):
        text = run(["sld2txt", name], repository, environment)
        changed, old, new = change_one_record(text)
        text_path = os.path.join(scratch, name.split(".")[0] + ".txt")
        with open(text_path, "w") as text_file:
            text_file.write(changed)
        run([txt2sld, text_path, "/D", repository], scratch, environment)
        made = os.path.join(repository, name.split(".")[0] + (".SLB" if name.endswith("slb") else ".SLD"))
        os.replace(made, os.path.join(repository, name))
        changes[name] = (old, new)

    diff = run(["git", "diff", "-U0", "--no-color"], repository, environment)
    removed = [line[1:] for line in diff.splitlines()
               if line.startswith("-") and not line.startswith("---")]
    added = [line[1:] for line in diff.splitlines()
             if line.startswith("+") and not line.startswith("+++")]
    expected_removed = [changes[name][0] for name in ("plan.sld", "symbols.slb")]
    expected_added = [changes[name][1] for name in ("plan.sld", "symbols.slb")]
    if removed != expected_removed or added != expected_added or "Binary files" in diff:
        print("git diff shows more or other than one record a file:\n" + diff)
        return 1
    print("git diff shows one record a file:\n" + diff)
    run(["git", "commit", "-q", "-a", "-m", "one record"], repository, environment)
    failures = damaged_slide_diff(repository, slide, environment)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
