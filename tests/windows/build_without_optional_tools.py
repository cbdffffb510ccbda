#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the Windows ZIP as `cmake --preset windows` does on a machine that
has only what the build needs (CMake, Ninja, MinGW-w64) and none of the
optional tools (groff, Wine, Python): PATH holds links to the needed tools
alone and CMake's search skips the system's folders. The configuration must
succeed and say what it leaves out, and the ZIP must hold everything but the
manual pages.

build_without_optional_tools.py --source DIR --scratch DIR
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

# The tools the build needs, found where Debian installs them.
NEEDED = ["cmake", "cpack", "ctest", "ninja"]
MINGW_PREFIX = "/usr/bin/x86_64-w64-mingw32-"
SYSTEM_PROGRAM_FOLDERS = ["/usr/local/bin", "/usr/local/sbin", "/usr/bin", "/usr/sbin", "/bin",
                          "/sbin"]
# What the configuration must say it leaves out, and why.
LEFT_OUT = [
    "Without groff (groff-base) the ZIP leaves out the manual pages",
    "the tests of the Windows programs are left out",
]


def tool_folder(scratch):
    """A folder with links to the needed tools alone, to be the whole PATH."""
    folder = os.path.join(scratch, "tools")
    os.makedirs(folder)
    for tool in NEEDED:
        found = shutil.which(tool)
        if found is None:
            sys.exit(f"{tool} is missing: the Windows build needs it")
        os.symlink(found, os.path.join(folder, tool))
    for tool in glob.glob(MINGW_PREFIX + "*"):
        os.symlink(tool, os.path.join(folder, os.path.basename(tool)))
    return folder


def run(command, environment, log):
    with open(log, "wb") as output:
        completed = subprocess.run(command, env=environment, stdout=output,
                                   stderr=subprocess.STDOUT)
    with open(log, encoding="utf-8", errors="replace") as output:
        text = output.read()
    if completed.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({completed.returncode}):\n{text}")
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--scratch", required=True, help="a folder for the build, made afresh")
    options = parser.parse_args()
    scratch = os.path.abspath(options.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    build = os.path.join(scratch, "build")
    environment = {"PATH": tool_folder(scratch), "HOME": scratch, "LC_ALL": "C.UTF-8"}
    for tool in ("groff", "wine"):
        if shutil.which(tool, path=environment["PATH"]):
            sys.exit(f"{tool} is still on the PATH of the build")

    # CMake looks in the system's folders whatever PATH says; hidden from it,
    # they hold nothing the build can find but through the links.
    hidden = ";".join(SYSTEM_PROGRAM_FOLDERS)
    configured = run(["cmake", "--preset", "windows", "-S", options.source, "-B", build,
                      f"-DCMAKE_IGNORE_PATH={hidden}"],
                     environment, os.path.join(scratch, "configure.log"))
    # CMake breaks a warning's lines at will.
    said = " ".join(configured.split())
    missing = [text for text in LEFT_OUT if text not in said]
    if missing:
        sys.exit(f"the configuration does not say {missing}:\n{configured}")
    run(["cmake", "--build", build, "-j", "4", "--target", "package"], environment,
        os.path.join(scratch, "build.log"))

    archives = glob.glob(os.path.join(build, "sld2dxf-*-windows-x86_64.zip"))
    if len(archives) != 1:
        sys.exit(f"the build made {len(archives)} ZIPs: {archives}")
    checked = subprocess.run(
        [sys.executable, os.path.join(os.path.dirname(__file__), "check_zip.py"), archives[0],
         "--license", os.path.join(options.source, "LICENSE"),
         "--programs", os.path.join(build, "programs.txt"), "--without-manuals"])
    if checked.returncode != 0:
        return 1
    print("cmake --preset windows without groff and Wine: configured, said so, ZIP made")
    shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
