#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Installs the Windows ZIP as README.txt says and runs the recipes of
README.txt and README.md as written, in cmd under Wine, from a folder other
than the slides' where the recipe names the slides' folder.

run_readme_recipes.py --zip ZIP --wine WINE-RUN --prefix WINE-PREFIX
    --readme-md README.md --slides FOLDER --library SYMBOLS.SLB
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import zipfile

TIMEOUT_SECONDS = 120
INSTALL_FOLDER = "C:\\Programs\\sld2dxf"
PROGRAMS = ("sld2dxf", "slb2dxf", "sld2slb", "sld2svg", "sld2txt", "txt2sld", "dxf2sld")
# A recipe line of README.txt: four blanks, the command, two blanks or more
# before what it does.
README_TXT_RECIPE = re.compile(
    r"^ {4}((?:sld2dxf|slb2dxf|sld2slb|sld2svg|sld2txt|txt2sld|dxf2sld|for|dir) .*?)(?: {2,}.*)?$")
# The cmd recipes of README.md, each in backquotes, and the files that each
# must leave behind, run from the folder that holds drawings.
README_MD_RECIPE = re.compile(r"`((?:for|cd|dir|sld2dxf|slb2dxf|sld2slb|sld2svg) [^`]*)`")
README_MD_RESULTS = {
    'for %f in (drawings\\*.sld) do sld2dxf "%f" /A': ["C:\\Work\\drawings\\D90.DXF"],
    "cd drawings && dir /b *.sld | sld2slb ..\\plans": ["C:\\Work\\plans.SLB"],
}

class Drives:
    """The Wine prefix's drives C: and D:, the second made for the recipes."""

    def __init__(self, prefix):
        self.prefix = prefix
        d_drive = os.path.join(prefix, "drive_d")
        os.makedirs(d_drive, exist_ok=True)
        link = os.path.join(prefix, "dosdevices", "d:")
        if os.path.islink(link):
            os.remove(link)
        os.symlink("../drive_d", link)

    def path(self, windows_name):
        drive, rest = windows_name.split(":", 1)
        return os.path.join(self.prefix, f"drive_{drive.lower()}", *rest.strip("\\").split("\\"))

    def fresh(self, windows_name):
        path = self.path(windows_name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path


def run_in_cmd(options, drives, folder, command):
    """Types the command line into cmd in the folder, with the install folder on
    PATH, as a user at the prompt would: no quoting of a command line between."""
    environment = dict(os.environ, WINEPATH=INSTALL_FOLDER)
    typed = f"{command}\r\nexit %ERRORLEVEL%\r\n".encode()
    # Wine now and then fails to start cmd at all: no output, not even the
    # program's banner. Such a run is tried once more, as tools/test-windows
    # does with its tests; a recipe that fails twice fails.
    for _ in range(2):
        completed = subprocess.run([options.wine, "cmd", "/q", "/k"], cwd=drives.path(folder),
                                   env=environment, input=typed, capture_output=True,
                                   timeout=TIMEOUT_SECONDS)
        output = completed.stdout + completed.stderr
        if completed.returncode == 0 or output:
            break
    return completed.returncode & 0xFF, output


def install(options, drives):
    """Step 1 of README.txt: "Extract All" into the install folder."""
    folder = drives.fresh(INSTALL_FOLDER)
    with zipfile.ZipFile(options.zip) as archive:
        archive.extractall(folder)
    failures = [f"{INSTALL_FOLDER} holds no {program}.exe after Extract All"
                for program in PROGRAMS if not os.path.isfile(os.path.join(folder, program + ".exe"))]
    with open(os.path.join(folder, "README.txt"), "rb") as readme:
        return failures, readme.read().decode("ascii")


def place_slides(options, folder):
    for name in os.listdir(options.slides):
        shutil.copy(os.path.join(options.slides, name), folder)
    shutil.copy(os.path.join(options.slides, "D90.SLD"), os.path.join(folder, "PLAN.SLD"))
    shutil.copy(options.library, os.path.join(folder, "SYMBOLS.SLB"))


def readme_txt_recipes(readme):
    """The cmd recipes of README.txt, the batch file's one apart."""
    lines = [match.group(1) for match in map(README_TXT_RECIPE.match, readme.split("\r\n")) if match]
    # Wine takes a name from / on as the host's own path: the mistyped switch
    # would write into the host's root, not the drive's.
    lines = [line for line in lines if line != "sld2dxf PLAN /ASCII"]
    return [line for line in lines if "%%f" not in line], [line for line in lines if "%%f" in line]


def place_drawings(options, drives):
    """Drawings for the dxf2sld recipes, as sld2dxf writes them: PLAN.DXF in
    C:\\Recipes, the slides' drawings in C:\\SYMBOLS."""
    for folder in ("C:\\Recipes", "C:\\SYMBOLS"):
        run_in_cmd(options, drives, folder, 'for %f in (*.sld) do sld2dxf "%f" /A')


def run_readme_txt(options, drives, readme):
    failures = []
    commands, batch_lines = readme_txt_recipes(readme)
    if len(commands) < 15 or not batch_lines:
        return [f"README.txt gives {len(commands)} recipes and {len(batch_lines)} batch lines"]
    for command in commands:
        # txt2sld reads the text that the sld2txt recipe before it wrote, and
        # the library of C:\\ICONS the slides that the recipe before made there.
        if not command.startswith("txt2sld") and "C:\\ICONS" not in command:
            place_slides(options, drives.fresh("C:\\Recipes"))
        # Recipes that name their folders run from elsewhere.
        place_slides(options, drives.fresh("C:\\DWG"))
        drives.fresh("D:\\OUT")
        if "dxf2sld" in command:
            place_slides(options, drives.fresh("C:\\SYMBOLS"))
            drives.fresh("C:\\ICONS")
            place_drawings(options, drives)
        code, output = run_in_cmd(options, drives, "C:\\Recipes", command)
        if code != 0:
            failures.append(f"README.txt's {command!r} ended with {code}: {output[-400:]!r}")
    folder = drives.fresh("C:\\Recipes")
    place_slides(options, folder)
    with open(os.path.join(folder, "ALL.BAT"), "w", newline="\r\n") as batch:
        batch.write("\n".join(batch_lines) + "\n")
    code, output = run_in_cmd(options, drives, "C:\\Recipes", "call ALL.BAT")
    if code != 0 or not os.path.isfile(os.path.join(folder, "D90.DXF")):
        failures.append(f"README.txt's batch file ended with {code}: {output[-400:]!r}")
    return failures


def run_readme_md(options, drives, readme_md):
    paragraph = readme_md[readme_md.index("In `cmd`:"):]
    paragraph = paragraph[:paragraph.index("\n\n")].replace("\n", " ")
    commands = [command for command in README_MD_RECIPE.findall(paragraph)
                if any(program in command for program in PROGRAMS)]
    failures = []
    if sorted(commands) != sorted(README_MD_RESULTS):
        failures.append(f"README.md's cmd recipes are {commands}, not those this test knows")
    for command in commands:
        place_slides(options, drives.fresh("C:\\Work\\drawings"))
        code, output = run_in_cmd(options, drives, "C:\\Work", command)
        missing = [name for name in README_MD_RESULTS.get(command, [])
                   if not os.path.isfile(drives.path(name))]
        if code != 0 or missing:
            failures.append(f"README.md's {command!r} from C:\\Work ended with {code}, "
                            f"leaving no {missing}: {output[-400:]!r}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--wine", required=True, help="the build's wine-run")
    parser.add_argument("--prefix", required=True, help="the build's Wine prefix")
    parser.add_argument("--readme-md", required=True)
    parser.add_argument("--slides", required=True, help="a folder of slides: D90.SLD, ...")
    parser.add_argument("--library", required=True)
    options = parser.parse_args()
    options.wine = os.path.abspath(options.wine)
    drives = Drives(options.prefix)
    failures, readme = install(options, drives)
    if not failures:
        drives.fresh("C:\\Work")
        code, output = run_in_cmd(options, drives, "C:\\Work", "sld2dxf /?")
        if code != 0:
            failures.append(f"sld2dxf /? with {INSTALL_FOLDER} on PATH ended with {code}: {output!r}")
    if not failures:
        failures += run_readme_txt(options, drives, readme)
        with open(options.readme_md, encoding="utf-8") as readme_md:
            failures += run_readme_md(options, drives, readme_md.read())
    for failure in failures:
        print(failure)
    if not failures:
        print(f"{options.zip}: installed as README.txt says; every recipe of README.txt and README.md runs")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
