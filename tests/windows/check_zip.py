#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the Windows ZIP as its user meets it: the programs, README.txt
written for Windows users, LICENSE.txt, and each program's manual page as text in
its Windows form, which tells every report, every text with CR LF line ends
and in plain ASCII, which any Windows editor shows in any code page.

check_zip.py ZIP --license LICENSE --programs PROGRAMS [--without-manuals]

PROGRAMS is the build's programs.txt: one program a line, followed by
" manual" when it has a manual page.
"""
import argparse
import posixpath
import sys
import zipfile

# What README.txt must tell a Windows user, in these words.
README_TEXTS = [
    # Installing, step by step.
    "Extract All", "PATH", "Edit the", "New", "sld2dxf /?",
    # cmd recipes: a folder, a batch file, a tree.
    'for %f in (*.sld) do sld2dxf "%f" /A', 'for %%f in (*.sld) do sld2dxf "%%f" /A',
    'for /r C:\\DWG %f in (*.sld) do sld2dxf "%f" /A', "dir /b *.sld | sld2slb ICONS",
    # Dropping files, and the window that waits.
    "drag a slide onto sld2dxf.exe", "Stiskni libovolnou klavesu ...",
    # The mistyped switch.
    "sld2dxf PLAN /ASCII", "\\ASCII.DXF at the root of the drive",
    # Drives and folders.
    "C: alone is the current folder of drive C", "in \\ is a folder",
    # Where every report is told: the manuals, and the Windows error numbers.
    "sld2dxf.txt", "CONSOLE OUTPUT", "EXIT STATUS", "32 another program has the file open",
    "101 the disk is full",
    # Pictures.
    "sld2svg C:\\DWG /D C:\\OUT /H", "index.html", "/W",
    "LICENSE.txt",
]

# Every report the programs show, each in the manual of a program that shows it.
MANUAL_TEXTS = [
    "Soubor NAME nenalezen!", "Read error", "Soubor neni AutoCAD-slide!",
    "Nespr.struktura AutoCAD-slide!", "Slozity SOLID!", "Trasko abort.",
    "DXFerror/N: Soubor PATH nelze otevrit! @E",
    "DXFerror/N: Chyba pri zapisu do DXF souboru! @E",
    "DXFerror/N: Chyba pri uzavirani DXF-souboru! @E", "Runtime error E", "^C",
    "Soubor NAME je zdrojovy slide!",
    "Pouziti: slb2dxf KNIHOVNA [JMENO ...] [/A] [/F] [/L] [/Q] [/S] [/D ADRESAR]",
    "Soubor LIBRARY neni knihovna slidu!", "Knihovna LIBRARY: adresar bez koncove polozky!",
    "Knihovna LIBRARY: jmeno bez NUL v polozce N!",
    "Knihovna LIBRARY: za NUL jmena dalsi znaky v polozce N!",
    "Knihovna LIBRARY: adresa za koncem souboru v polozce N!",
    "Knihovna LIBRARY: adresa uvnitr adresare v polozce N!",
    "Knihovna LIBRARY: polozky N a M maji stejnou adresu!", "Knihovna LIBRARY: Read error @E",
    "Slide LIB(NAME) nenalezen!",
    "Slide LIB(NAME) vynechan: jmeno nelze pouzit jako jmeno souboru!",
    "Slide LIB(NAME) vynechan: stejne jmeno jako FIRST!", "Soubor PATH je zdrojova knihovna!",
    "Soubor PATH nelze nahradit! @E", "Adresar DIR nelze vytvorit! @E",
    "Soubor PATH nelze otevrit! @E", "Chyba pri zapisu do souboru PATH! @E",
    "Chyba pri uzavirani souboru PATH! @E",
    "Pouziti: sld2slb KNIHOVNA [SLIDE[=JMENO] ...] [/X JMENO ...] [/N] [/K] [/Q]",
    "Soubor SLIDE je zapisovana knihovna!", "Slide LIB(NAME) se ma pridat i smazat!",
    "Pouziti: sld2svg JMENO ... [/D ADRESAR] [/H] [/W] [/M] [/Q]", "Adresar NAME nelze cist! @E",
    "Slide SLIDE vynechan: stejne jmeno jako FIRST!", "Soubor PATH je zdrojovy slide!",
]

# What only POSIX systems have; no manual page of the ZIP speaks of it.
POSIX_ONLY = ["ulimit", "/dev/null", "terminal", "SIGPIPE", "SIGXFSZ", "file-size limit",
              "on Linux", "; done", "$f"]
# What each manual page of the ZIP shows of Windows.
WINDOWS_TEXTS = ["Ctrl-Break", "Stiskni libovolnou klavesu ...", "/?", "C:"]


def text_failures(name, data):
    failures = []
    if any(byte >= 0x80 or (byte < 0x20 and byte not in b"\r\n") for byte in data):
        failures.append(f"{name} holds bytes other than printable ASCII, CR and LF")
    lines = data.split(b"\r\n")
    if lines[-1] != b"":
        failures.append(f"{name} does not end with CR LF")
    bare = [number for number, line in enumerate(lines, 1) if b"\r" in line or b"\n" in line]
    if bare:
        failures.append(f"{name} has line ends other than CR LF, first in line {bare[0]}")
    return failures


def read_programs(path):
    """The programs of the list, and those of them with a manual page."""
    with open(path, encoding="ascii") as listing:
        lines = [line.split() for line in listing if line.strip()]
    return [line[0] for line in lines], [line[0] for line in lines if "manual" in line[1:]]


def check(zip_path, license_path, programs_path, without_manuals):
    with zipfile.ZipFile(zip_path) as archive:
        members = {info.filename: archive.read(info) for info in archive.infolist()
                   if not info.is_dir()}
    # "Extract All" into the folder that README.txt puts on PATH must leave
    # the programs there, so the ZIP holds no folder of its own.
    folders = sorted({posixpath.dirname(name) for name in members} - {""})
    if folders:
        return [f"the ZIP's files lie in folders, not at its top: {folders}"]
    files = members
    programs, manual_pages = read_programs(programs_path)
    failures = []
    manuals = [] if without_manuals else [program + ".txt" for program in manual_pages]
    expected = {program + ".exe" for program in programs} | {"README.txt", "LICENSE.txt"}
    expected |= set(manuals)
    if set(files) != expected:
        failures.append(f"the ZIP holds {sorted(files)}, not {sorted(expected)}")
    for name, data in files.items():
        if not name.endswith(".exe"):
            failures.extend(text_failures(name, data))

    with open(license_path, "rb") as license_file:
        license_text = license_file.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    if files.get("LICENSE.txt") != license_text:
        failures.append("LICENSE.txt is not the project's licence with CR LF line ends")

    # Compared with its lines run together, so that a text may break anywhere.
    readme = " ".join(files.get("README.txt", b"").decode("ascii", "replace").split())
    for program in programs:
        if program + ".exe" not in readme or program + ".txt" not in readme:
            failures.append(f"README.txt does not present {program}.exe and its manual")
    for wanted in README_TEXTS:
        if " ".join(wanted.split()) not in readme:
            failures.append(f"README.txt lacks {wanted!r}")

    all_manuals = " ".join(" ".join(files.get(manual, b"").decode("ascii", "replace").split())
                           for manual in manuals)
    for wanted in MANUAL_TEXTS if manuals else []:
        if " ".join(wanted.split()) not in all_manuals:
            failures.append(f"no manual of the ZIP shows {wanted!r}")

    for manual in manuals:
        text = files.get(manual, b"").replace(b"\r\n", b"\n").decode("ascii", "replace")
        joined = " ".join(text.split())
        for posix in POSIX_ONLY:
            if posix in joined:
                failures.append(f"{manual} speaks of {posix!r}, which only POSIX systems have")
        for wanted in WINDOWS_TEXTS:
            if wanted not in joined:
                failures.append(f"{manual} lacks {wanted!r}")
        examples = text[text.find("\nEXAMPLES\n"):]
        if "\\" not in examples:
            failures.append(f"{manual} gives no Windows example (no name with \\)")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("zip")
    parser.add_argument("--license", required=True, help="the project's LICENSE")
    parser.add_argument("--programs", required=True, help="the build's programs.txt")
    parser.add_argument("--without-manuals", action="store_true",
                        help="the ZIP of a build without groff, which leaves them out")
    options = parser.parse_args()
    failures = check(options.zip, options.license, options.programs, options.without_manuals)
    for failure in failures:
        print(f"{options.zip}: {failure}")
    if not failures:
        print(f"{options.zip}: the programs, README.txt, LICENSE.txt"
              f"{'' if options.without_manuals else ' and the manual pages'}, all CR LF")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
