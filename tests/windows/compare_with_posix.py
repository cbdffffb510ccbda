#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs a program (sld2dxf.exe, slb2dxf.exe, sld2slb.exe, sld2svg.exe, sld2png.exe, dxf2sld.exe) under Wine and the POSIX build of
the same program on the same cases and compares what each leaves: console
bytes, standard error, exit code, files.

A case may run the POSIX program with other arguments and turn its console
with byte replacements into what Windows must show, where the two systems
differ by design (devices, error numbers, case-blind names).
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
from dataclasses import dataclass, field

TIMEOUT_SECONDS = 60


@dataclass
class Case:
    name: str
    arguments: list
    # Relative path -> bytes, or ("hardlink", existing path), or ("directory",).
    files: dict = field(default_factory=dict)
    # Standard input; None leaves it empty.
    input: bytes = b""
    # The Windows run's own standard input, where it differs (another code page).
    windows_input: bytes = None
    # The Windows run's system locale, and with it its code pages.
    windows_locale: str = None
    # The POSIX run's own arguments, where they differ.
    posix_arguments: list = None
    # (POSIX bytes, Windows bytes) replacements on the POSIX console.
    console_changes: list = field(default_factory=list)
    # (path, POSIX bytes, Windows bytes) replacements in the POSIX run's files.
    file_changes: list = field(default_factory=list)
    # Where standard output goes: "pipe", "closed" (a pipe without reader) or
    # "full" (a device where every write fails for lack of space).
    console: str = "pipe"
    # The console's failure as each system numbers it: the POSIX number, then
    # the Windows numbers that may stand for it ("Runtime error N", exit N).
    console_errors: tuple = None


def place(root, files):
    work = os.path.join(root, "work")
    os.makedirs(work)
    for path, content in files.items():
        full = os.path.normpath(os.path.join(work, path))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if content == ("directory",):
            os.makedirs(full)
        elif isinstance(content, tuple) and content[0] == "hardlink":
            os.link(os.path.join(work, content[1]), full)
        else:
            with open(full, "wb") as out:
                out.write(content)
    return work


def snapshot(root):
    """Every path under root, relative to its work directory, with its kind and bytes."""
    tree = {}
    work = os.path.join(root, "work")
    for directory, subdirectories, names in os.walk(root):
        for name in subdirectories + names:
            full = os.path.join(directory, name)
            if full == work:
                continue
            key = os.path.relpath(full, work)
            if os.path.isdir(full):
                tree[key] = "directory"
            else:
                with open(full, "rb") as data:
                    tree[key] = data.read()
    return tree


def run(command, work, case, input, environment=None):
    if case.console == "closed":
        read_end, output = os.pipe()
        os.close(read_end)
    elif case.console == "full":
        output = os.open("/dev/full", os.O_WRONLY)
    else:
        output = subprocess.PIPE
    try:
        completed = subprocess.run(command, cwd=work, input=input, stdout=output,
                                   stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS,
                                   env=environment)
    finally:
        if output != subprocess.PIPE:
            os.close(output)
    # Exit codes through Wine keep their low byte only.
    return completed.stdout or b"", completed.stderr, completed.returncode & 0xFF


def runtime_error(number):
    return f"Runtime error {number}\r\n".encode(), number


def shown(value):
    """A value as a failure shows it: the start of long ones only."""
    text = repr(value)
    return text if len(text) <= 400 else text[:400] + f"... ({len(text)} characters)"


def compare(case, options, scratch):
    posix_root = os.path.join(scratch, case.name, "posix")
    windows_root = os.path.join(scratch, case.name, "windows")
    for root in (posix_root, windows_root):
        shutil.rmtree(root, ignore_errors=True)
    posix_work = place(posix_root, case.files)
    windows_work = place(windows_root, case.files)
    posix_arguments = case.posix_arguments if case.posix_arguments is not None else case.arguments
    console, errors, exit_code = run([options.posix] + posix_arguments, posix_work, case,
                                     case.input)
    for old, new in case.console_changes:
        console = console.replace(old, new)
    windows_input = case.windows_input if case.windows_input is not None else case.input
    environment = None
    if case.windows_locale is not None:
        environment = dict(os.environ, SLD2DXF_WINE_LOCALE=case.windows_locale)
    got = run([options.wine, options.windows] + case.arguments, windows_work, case,
              windows_input, environment)
    got = got + (snapshot(windows_root),)
    if case.console_errors is not None:
        posix_number, windows_numbers = case.console_errors
        if (errors, exit_code) != runtime_error(posix_number):
            print(f"{case.name}: the POSIX run ended with {exit_code}: {errors!r}")
            return False
        windows_failure = got[1:3]
        if windows_failure in map(runtime_error, windows_numbers):
            errors, exit_code = windows_failure
    posix_files = snapshot(posix_root)
    for path, old, new in case.file_changes:
        if isinstance(posix_files.get(path), bytes):
            posix_files[path] = posix_files[path].replace(old, new)
    expected = (console, errors, exit_code, posix_files)
    failures = []
    for what, want, have in zip(("console", "standard error", "exit code", "files"), expected, got):
        if want != have:
            failures.append(f"  {what}:\n    POSIX   {shown(want)}\n    Windows {shown(have)}")
    if failures:
        print(f"{case.name}: {' '.join(map(repr, case.arguments))}")
        print("\n".join(failures))
        return False
    shutil.rmtree(os.path.join(scratch, case.name))
    return True


def slide_cases(slides):
    """Every slide of the directory, converted in both forms."""
    cases = []
    for file_name in sorted(os.listdir(slides)):
        stem, extension = os.path.splitext(file_name)
        if extension.upper() != ".SLD":
            continue
        with open(os.path.join(slides, file_name), "rb") as data:
            content = data.read()
        # Upper-case names: the POSIX build finds a lower-case extension only
        # by its second try, which the case-blind Windows file system never needs.
        name = stem.upper()
        cases.append(Case(f"{name}_binary", [name], {name + ".SLD": content}))
        cases.append(Case(f"{name}_ascii", [name, "/A"], {name + ".SLD": content}))
    return cases


# Five folders of 60 letters: with the scratch directory, a full name of over 300.
LONG_FOLDER = "/".join(letter * 60 for letter in "abcde")


def case_groups(house):
    slide = {"HOUSE.SLD": house}
    not_found = lambda name, arguments: Case(name, arguments)
    device_dxf = lambda name, device: Case(
        name, ["HOUSE", device], slide, posix_arguments=["HOUSE", "NODIR/" + device],
        console_changes=[(b"NODIR/", b""), (b"nelze otevrit! @2\r\n", b"nelze otevrit! @5\r\n")])
    return {
        "arguments": [
            Case("slide_only", ["HOUSE"], slide),
            Case("ascii_switch", ["HOUSE", "/A"], slide),
            Case("ascii_switch_lower_case", ["HOUSE", "/a"], slide),
            Case("dxf_name", ["HOUSE", "PLAN"], slide),
            Case("dxf_name_and_ascii", ["HOUSE", "PLAN", "/A"], slide),
            Case("dxf_name_with_extension", ["HOUSE", "PLAN.TXT"], slide),
            Case("dxf_in_subdirectory", ["HOUSE", "out/PLAN"], {**slide, "out": ("directory",)}),
            Case("dxf_beside", ["HOUSE", "../PLAN"], slide),
            Case("slide_with_extension", ["HOUSE.SLD"], slide),
            Case("slide_in_subdirectory", ["dwg/HOUSE"], {"dwg/HOUSE.SLD": house}),
            Case("slide_with_blank", ["MY PLAN"], {"MY PLAN.SLD": house}),
            Case("backslash_separates_directories", ["dwg\\HOUSE"], {"dwg/HOUSE.SLD": house},
                 posix_arguments=["dwg/HOUSE"], console_changes=[(b"dwg/", b"dwg\\")]),
            Case("four_arguments", ["HOUSE", "PLAN", "/A", "MORE"], slide),
            Case("help_request", ["/?", "HOUSE"], slide),
            # A DXF name without a file-name part is a folder; the system's
            # separator joins it to the slide's name, but never a second one.
            Case("dxf_folder", ["HOUSE", "out/"], {**slide, "out": ("directory",)}),
            Case("dxf_folder_with_backslash", ["HOUSE", "out\\"], {**slide, "out": ("directory",)},
                 posix_arguments=["HOUSE", "out/"], console_changes=[(b"out/", b"out\\")]),
            Case("dxf_folder_takes_the_slides_name", ["dwg\\house.old.sld", "out\\", "/A"],
                 {"dwg/house.old.sld": house, "out": ("directory",)},
                 posix_arguments=["dwg/house.old.sld", "out/", "/A"],
                 console_changes=[(b"dwg/", b"dwg\\"), (b"out/", b"out\\")]),
            Case("dxf_empty_argument", ["HOUSE", ""], slide),
            Case("dxf_hidden_name_kept", ["HOUSE", ".hidden"], slide),
            # A drive alone is its current folder, and a drive prefix the folder part.
            Case("dxf_current_folder_of_drive", ["HOUSE", "Z:"], slide,
                 posix_arguments=["HOUSE"], console_changes=[(b" HOUSE.DXF", b" Z:HOUSE.DXF")]),
            Case("slide_on_drive", ["Z:HOUSE", "/A"], slide, posix_arguments=["HOUSE", "/A"],
                 console_changes=[(b" HOUSE.", b" Z:HOUSE.")]),
            Case("lower_case_extension", ["plan"], {"plan.sld": house},
                 console_changes=[(b"plan.sld", b"plan.SLD")]),
            not_found("missing_slide", ["PLAN"]),
            not_found("empty_argument", [""]),
            not_found("quote_in_name", ['A"B']),
            not_found("backslashes_before_quote", ['A\\\\"B\\']),
            not_found("tab_in_name", ["A\tB"]),
        ],
        "prompt": [
            Case("prompt_line_feed", [], slide, input=b"HOUSE\n"),
            Case("prompt_carriage_return_line_feed", [], slide, input=b"HOUSE\r\nrest\r\n"),
            Case("prompt_end_of_input", [], slide, input=b""),
            Case("prompt_missing_slide", [], slide, input=b"PLAN\n"),
            # Redirected, the name is in the console's code page, without a
            # console the OEM one (852 in Czech, 437 in English); the
            # console shows it in UTF-8 all the same, as it shows arguments.
            Case("prompt_non_ascii", [], {"\u017dLU\u0164OU\u010cK\u00dd.SLD": house},
                 input="\u017dLU\u0164OU\u010cK\u00dd\r\n".encode(),
                 windows_input="\u017dLU\u0164OU\u010cK\u00dd\r\n".encode("cp852"),
                 windows_locale="cs_CZ.UTF-8"),
            Case("prompt_missing_non_ascii", [], slide, input="\u017dLU\u0164OU\u010cK\u00dd\n".encode(),
                 windows_input="\u017dLU\u0164OU\u010cK\u00dd\n".encode("cp852"),
                 windows_locale="cs_CZ.UTF-8"),
            Case("prompt_in_oem_437", [], {"Pl\u00e1n \u00fc.SLD": house},
                 input="Pl\u00e1n \u00fc\r\n".encode(),
                 windows_input="Pl\u00e1n \u00fc\r\n".encode("cp437")),
            # As Windows writes text: Notepad's UTF-8 with its mark, PowerShell's
            # UTF-16; the mark is dropped and no code page applies.
            Case("prompt_utf8_with_mark", [], {"\u017dLU\u0164OU\u010cK\u00dd.SLD": house},
                 input="\ufeff\u017dLU\u0164OU\u010cK\u00dd\r\n".encode(),
                 windows_locale="cs_CZ.UTF-8"),
            Case("prompt_utf16_with_mark", [], {"\u017dLU\u0164OU\u010cK\u00dd.SLD": house},
                 input="\ufeff\u017dLU\u0164OU\u010cK\u00dd\r\n".encode("utf-16-le"),
                 windows_locale="cs_CZ.UTF-8"),
            # A file dropped into the console window comes in quotes.
            Case("prompt_quoted_name", [], {"MY PLAN.SLD": house}, input=b"MY PLAN\n",
                 windows_input=b'"MY PLAN" \r\n'),
        ],
        "refused": [
            Case("dxf_is_the_slide", ["HOUSE", "HOUSE.SLD"], slide),
            Case("dxf_is_a_hard_link_of_the_slide", ["HOUSE", "LINK"],
                 {**slide, "LINK.DXF": ("hardlink", "HOUSE.SLD")}),
            Case("slide_is_a_directory", ["PLAN"], {"PLAN.SLD": ("directory",)}),
            not_found("slide_con", ["CON"]),
            not_found("slide_nul", ["NUL"]),
            not_found("slide_com1", ["COM1"]),
            not_found("slide_nul_with_extension", ["nul.sld"]),
            not_found("slide_con_in_directory", ["dwg/CON.SLD"]),
            device_dxf("dxf_con", "CON"),
            device_dxf("dxf_nul", "NUL"),
            device_dxf("dxf_com1_with_extension", "COM1.DXF"),
            Case("dxf_in_missing_directory", ["HOUSE", "NODIR/PLAN"], slide,
                 console_changes=[(b"nelze otevrit! @2\r\n", b"nelze otevrit! @3\r\n")]),
            # EISDIR; a directory opened for writing is ERROR_ACCESS_DENIED.
            Case("dxf_is_a_directory", ["HOUSE", "PLAN"], {**slide, "PLAN.DXF": ("directory",)},
                 console_changes=[(b"nelze otevrit! @21\r\n", b"nelze otevrit! @5\r\n")]),
            Case("existing_dxf_replaced", ["HOUSE"], {**slide, "HOUSE.DXF": b"old drawing"}),
        ],
        "console": [
            # EPIPE; Windows says the pipe is being closed (232), Wine that
            # it has no reader (233).
            Case("console_without_reader", ["HOUSE"], slide, console="closed",
                 console_errors=(32, (232, 233))),
            # ENOSPC; ERROR_DISK_FULL.
            Case("console_on_full_device", ["HOUSE"], slide, console="full",
                 console_errors=(28, (112,))),
        ],
        "names": [
            Case("non_ascii_slide", ["\u017dLU\u0164OU\u010cK\u00dd"],
                 {"\u017dLU\u0164OU\u010cK\u00dd.SLD": house}),
            Case("non_ascii_dxf", ["HOUSE", "V\u00fdkres k\u016f\u0148"], slide),
            Case("slide_in_long_folder", [LONG_FOLDER + "/HOUSE", "/A"],
                 {LONG_FOLDER + "/HOUSE.SLD": house}),
        ],
    }


def fill_library():
    """A library of one slide of fills of every kind the cut meets: a triangle, a
    convex and a concave quadrilateral, a bow tie, a star drawn in one stroke,
    fifteen vertices, repeated and straight vertices, one in colour 0."""
    def word(value):
        return struct.pack("<h", value)

    def fill(colour, vertices):
        records = bytes([colour, 0xFF]) + b"\0\xFD" + word(0) + word(-1)
        for x, y in vertices:
            records += b"\0\xFD" + word(x) + word(y)
        return records + b"\0\xFD" + word(0) + word(-1)

    round15 = [(int(320 + 100 * math.cos(2 * math.pi * i / 15)),
                int(240 + 100 * math.sin(2 * math.pi * i / 15))) for i in range(15)]
    slide = (b"AutoCAD Slide\r\n\x1a\0\x56\x02" + word(639) + word(479) +
             struct.pack("<i", 13333333) + word(0) + struct.pack("<H", 0x1234) +
             fill(1, [(10, 10), (60, 15), (30, 50)]) +
             fill(2, [(100, 10), (200, 10), (200, 90), (100, 90)]) +
             fill(3, [(220, 10), (260, 40), (300, 10), (260, 90)]) +
             fill(4, [(320, 10), (400, 90), (400, 10), (320, 90)]) +
             fill(5, [(500, 200), (560, 40), (420, 140), (600, 140), (440, 40)]) +
             fill(6, round15) +
             fill(7, [(10, 300), (50, 300), (50, 300), (90, 300), (90, 400), (10, 400)]) +
             fill(0, [(20, 310), (80, 310), (50, 390)]) +
             struct.pack("<hhhh", 0, 0, 639, 479) + b"\0\xFC")
    return library_of([("FILLS", slide)])


def library_of(slides):
    """A slide library of (name, bytes) pairs in directory order."""
    header = b"AutoCAD Slide Library 1.0\r\n\x1a" + bytes(4)
    address = len(header) + 36 * (len(slides) + 1)
    directory = b""
    for name, data in slides:
        stored = name if isinstance(name, bytes) else name.encode()
        directory += stored.ljust(32, b"\0") + address.to_bytes(4, "little")
        address += len(data)
    return header + directory + bytes(36) + b"".join(data for _, data in slides)


def library_cases(library, house):
    """slb2dxf on the bundled library: every output, selections, bad libraries."""
    files = {"SYMBOLS.SLB": library}
    # Names that Windows keeps for devices are skipped on both systems.
    devices = {"DEVICES.SLB": library_of([(name, house) for name in
                                          ["CONIN$", "COM0", "lpt0.x", "CONOUT$", "HOUSE"]])}
    czech = {"CAD.SLB": library_of([(name.encode("cp1250"), house) for name in
                                    ["d\u0159or", "\u010cERVEN\u00dd", "\u016fhel"]])}
    # A library cut inside its directory, and bytes that are no library at all.
    cut = {"SYMBOLS.SLB": library[:40]}
    other = {"SYMBOLS.SLB": b"AutoCAD Slide\r\n\x1a" + bytes(40)}
    # Windows shows its own separator between the folder and each file.
    in_folder = [(b"SYMBOLS/", b"SYMBOLS\\")]
    return [
        Case("library_binary", ["SYMBOLS"], files, console_changes=in_folder),
        Case("library_ascii", ["SYMBOLS", "/A"], files, console_changes=in_folder),
        Case("library_list", ["SYMBOLS", "/L"], files),
        Case("library_extract", ["SYMBOLS", "/S"], files, console_changes=in_folder),
        Case("library_folder", ["SYMBOLS", "/D", "out"], files,
             console_changes=[(b"out/", b"out\\")]),
        Case("library_folder_with_slash", ["SYMBOLS", "d90", "/D", "out/"], files),
        Case("library_folder_with_backslash", ["SYMBOLS", "d90", "/D", "out\\"], files,
             posix_arguments=["SYMBOLS", "d90", "/D", "out/"],
             console_changes=[(b"out/", b"out\\")]),
        Case("library_in_folder", ["dwg\\SYMBOLS", "/A"], {"dwg/SYMBOLS.SLB": library},
             posix_arguments=["dwg/SYMBOLS", "/A"],
             console_changes=[(b"dwg/SYMBOLS/", b"dwg\\SYMBOLS\\")]),
        # A drive prefix is a folder part: the library is shown without it,
        # and a drive alone is its current folder, not its root.
        Case("library_on_drive", ["Z:SYMBOLS", "north"], files, posix_arguments=["SYMBOLS", "north"],
             console_changes=[(b" SYMBOLS/", b" Z:SYMBOLS\\")]),
        Case("library_folder_is_a_drive", ["SYMBOLS", "d90", "/D", "Z:"], files,
             posix_arguments=["SYMBOLS", "d90", "/D", "."], console_changes=[(b" ./", b" Z:")]),
        # Windows makes "pics " as pics: every step writes there.
        Case("library_folder_ending_in_blank", ["SYMBOLS", "d90", "/D", "pics "], files,
             posix_arguments=["SYMBOLS", "d90", "/D", "pics"], console_changes=[(b"pics/", b"pics\\")]),
        # Names in code page 1250, as the CAD program on a Czech Windows
        # writes them: Windows reads them in its ANSI code page, POSIX in the
        # one that /C names.
        Case("library_czech_names", ["CAD", "/S"], czech, windows_locale="cs_CZ.UTF-8",
             posix_arguments=["CAD", "/S", "/C", "1250"], console_changes=[(b"CAD/", b"CAD\\")]),
        Case("library_czech_names_listed", ["CAD", "/L", "D\u0158OR"], czech,
             windows_locale="cs_CZ.UTF-8", posix_arguments=["CAD", "/L", "D\u0158OR", "/C", "1250"]),
        Case("library_help_request", ["/?"], files),
        # A folder given with / is joined with / as well.
        Case("library_in_long_folder", [LONG_FOLDER + "/SYMBOLS", "d90", "/S"],
             {LONG_FOLDER + "/SYMBOLS.SLB": library}),
        Case("library_unknown_name", ["SYMBOLS", "NOSUCH"], files),
        Case("library_missing", ["NOSUCH"]),
        Case("library_cut", ["SYMBOLS"], cut),
        Case("library_not_a_library", ["SYMBOLS"], other),
        Case("library_device_names", ["DEVICES"], devices,
             console_changes=[(b"DEVICES/", b"DEVICES\\")]),
        # Fills as SOLIDs: the cut's arithmetic, its crossings placed on their
        # grid, gives the same corners to the last bit.
        Case("library_fills_binary", ["FILLS", "/F"], {"FILLS.SLB": fill_library()},
             console_changes=[(b"FILLS/", b"FILLS\\")]),
        Case("library_fills_ascii", ["FILLS", "/F", "/A"], {"FILLS.SLB": fill_library()},
             console_changes=[(b"FILLS/", b"FILLS\\")]),
        Case("library_fills_bundled", ["SYMBOLS", "/F"], files, console_changes=in_folder),
    ]


def library_slides(library):
    """The slides of a library without gaps, by name, in directory order."""
    entries = []
    offset = 32
    while library[offset] != 0:
        name = library[offset:offset + 32].split(b"\0")[0].decode("ascii")
        entries.append((name, int.from_bytes(library[offset + 32:offset + 36], "little")))
        offset += 36
    ends = [address for _, address in entries[1:]] + [len(library)]
    return [(name, library[address:end]) for (name, address), end in zip(entries, ends)]


# Slide names with c-caron, r-caron, u-ring and y-acute.
CZECH_NAMES = ["\u010derven\u00fd", "\u0159ez", "d\u016fm", "kr\u00fd"]


def builder_cases(library):
    """sld2slb on the bundled library's slides: new libraries, updates, refusals."""
    slides = library_slides(library)
    files = {name + ".SLD": data for name, data in slides}
    names = [name for name, _ in slides]
    first, second = names[0], names[1]
    with_library = {**files, "SYMBOLS.SLB": library}
    cut = {**with_library, "new/" + first + ".SLD": files[first + ".SLD"][:40]}
    czech_files = {name + ".sld": data for name, (_, data) in zip(CZECH_NAMES, slides)}
    czech_library = library_of([(name.encode("cp1250"), data)
                                for name, (_, data) in zip(CZECH_NAMES, slides)])
    return [
        Case("builder_help_request", ["/?", "NEW"] + names, files),
        Case("builder_new", ["NEW"] + names, files),
        Case("builder_new_from_input", ["NEW"], files,
             input="".join(name + ".SLD\r\n" for name in names).encode() + b"\r\n"),
        Case("builder_new_from_utf16_list", ["NEW"], files,
             input="".join("\ufeff" + name + ".SLD\r\n" if name == first else name + ".SLD\r\n"
                           for name in names).encode("utf-16-le")),
        Case("builder_new_from_quoted_names", ["NEW"], files,
             input="".join(name + ".SLD\r\n" for name in names).encode(),
             windows_input="".join(f'"{name}.SLD"\r\n' for name in names).encode()),
        # Names with Czech letters, stored in the ANSI code page of a Czech
        # Windows, 1250, which POSIX takes when /C names it; and read back.
        Case("builder_czech_names", ["CZ"] + [name + ".sld" for name in CZECH_NAMES], czech_files,
             windows_locale="cs_CZ.UTF-8",
             posix_arguments=["CZ"] + [name + ".sld" for name in CZECH_NAMES] + ["/C", "1250"]),
        # README.txt's "dir /b *.sld | sld2slb ICONS" in a Czech console: dir
        # writes the names in its code page, 852.
        Case("builder_czech_names_from_dir", ["ICONS"], czech_files, windows_locale="cs_CZ.UTF-8",
             input="".join(name + ".sld\r\n" for name in CZECH_NAMES).encode(),
             windows_input="".join(name + ".sld\r\n" for name in CZECH_NAMES).encode("cp852"),
             posix_arguments=["ICONS", "/C", "1250"]),
        Case("builder_czech_names_replaced", ["CZ", "new/" + CZECH_NAMES[1].upper()],
             {**czech_files, "CZ.SLB": czech_library, "new/" + CZECH_NAMES[1].upper() + ".SLD":
              files[first + ".SLD"]}, windows_locale="cs_CZ.UTF-8",
             posix_arguments=["CZ", "new/" + CZECH_NAMES[1].upper(), "/C", "1250"]),
        Case("builder_czech_letter_not_in_the_code_page", ["CZ", CZECH_NAMES[0]], czech_files,
             posix_arguments=["CZ", CZECH_NAMES[0], "/C", "1252"]),
        Case("builder_empty", ["NEW", "/N"]),
        Case("builder_added", ["SYMBOLS", "extra/PLAN"],
             {**with_library, "extra/PLAN.SLD": files[second + ".SLD"]}),
        # The POSIX build finds the lower-case extension only by its second try.
        Case("builder_replaced", ["SYMBOLS", "new/" + second.lower()],
             {**with_library, "new/" + second.lower() + ".sld": files[first + ".SLD"]},
             console_changes=[(b".sld ...", b".SLD ...")]),
        Case("builder_deleted", ["SYMBOLS", "/X", first.lower()], with_library),
        Case("builder_new_over_old", ["SYMBOLS", "/N", second], with_library),
        Case("builder_usage", ["SYMBOLS", "/X"], with_library),
        Case("builder_no_slide", ["SYMBOLS"], with_library),
        Case("builder_missing_slide", ["SYMBOLS", "NOSUCH", second], with_library),
        Case("builder_unsafe_names", ["SYMBOLS", "A<B", "NUL.SLD", "x" * 32], with_library),
        Case("builder_same_name", ["SYMBOLS", first, "new/" + first.lower()],
             {**with_library, "new/" + first.lower() + ".sld": files[first + ".SLD"]}),
        Case("builder_unknown_deletion", ["SYMBOLS", "/X", "NOSUCH"], with_library),
        Case("builder_not_a_library", [first + ".SLD", second], files),
        Case("builder_cut_slide", ["SYMBOLS", "new/" + first], cut),
        Case("builder_slide_is_the_library", ["SYMBOLS", "SYMBOLS.SLB"], with_library),
    ]


def picture_cases(library, house):
    """sld2svg on the bundled examples: a slide, a library, a folder, the
    gallery, both papers, and what it refuses. The console and the gallery's
    headings show the system's separator; the gallery's links are URLs."""
    files = {"HOUSE.SLD": house, "SYMBOLS.SLB": library}
    folder = {"dwg/HOUSE.SLD": house, "dwg/SYMBOLS.SLB": library, "dwg/NOTES.TXT": b"notes"}
    cut = {"SYMBOLS.SLB": library[:40], "HOUSE.SLD": house[:200]}
    separator = lambda *folders: [(folder + b"/", folder + b"\\") for folder in folders]
    return [
        Case("pictures_slide_and_library", ["HOUSE", "SYMBOLS"], files,
             console_changes=separator(b"SYMBOLS")),
        Case("pictures_gallery", ["SYMBOLS", "HOUSE.SLD", "/H"], files,
             console_changes=separator(b"SYMBOLS")),
        Case("pictures_white_paper_in_folder", ["SYMBOLS", "/W", "/D", "out"], files,
             console_changes=separator(b"out", b"SYMBOLS")),
        Case("pictures_of_a_folder", ["dwg", "/D", "out", "/H"], folder,
             console_changes=separator(b"dwg", b"out", b"SYMBOLS"),
             file_changes=[("out/index.html", old, new) for old, new in separator(b"dwg")]),
        Case("pictures_of_a_folder_with_backslash", ["dwg\\", "/D", "out\\"], folder,
             posix_arguments=["dwg/", "/D", "out/"],
             console_changes=separator(b"dwg", b"out", b"SYMBOLS")),
        Case("pictures_folder_ending_in_dot_and_blank", ["HOUSE", "/D", "svg. ", "/H"], files,
             posix_arguments=["HOUSE", "/D", "svg", "/H"], console_changes=separator(b"svg")),
        # Czech names of a library in code page 1250, and of a slide file, in
        # the console and the gallery as they are.
        Case("pictures_czech_names", ["CAD", "\u0158EZ", "/H"],
             {"CAD.SLB": library_of([(name.encode("cp1250"), house)
                                     for name in ["d\u0159or", "\u016fhel"]]),
              "\u0158EZ.SLD": house},
             windows_locale="cs_CZ.UTF-8", posix_arguments=["CAD", "\u0158EZ", "/H", "/C", "1250"],
             console_changes=separator(b"CAD")),
        Case("pictures_damaged", ["SYMBOLS", "HOUSE"], cut),
        Case("pictures_missing", ["NOSUCH", "HOUSE"], files),
        Case("pictures_usage", []),
        Case("pictures_help", ["/?"]),
    ]


def png_cases(library, house):
    """sld2png on the bundled examples: every paper, the sizes, one slide of a
    library into one file, the gallery, and a picture too large to draw. The
    PNG files must be the same bytes, and so the same pixels."""
    files = {"HOUSE.SLD": house, "SYMBOLS.SLB": library}
    separator = lambda *folders: [(folder + b"/", folder + b"\\") for folder in folders]
    # A screen of 32768 x 32768 pixels.
    huge = house[:19] + struct.pack("<hh", 32767, 32767) + house[23:]
    return [
        Case("png_slide_and_library", ["HOUSE", "SYMBOLS"], files,
             console_changes=separator(b"SYMBOLS")),
        Case("png_white_transparent_icons", ["SYMBOLS", "/W", "/T", "/S", "48", "/D", "out"], files,
             console_changes=separator(b"out", b"SYMBOLS")),
        Case("png_thumbnail_of_a_library_slide", ["SYMBOLS.SLB(north)", "/S", "256", "/O", "n.png"],
             files),
        Case("png_gallery", ["SYMBOLS", "HOUSE.SLD", "/H", "/S", "128"], files,
             console_changes=separator(b"SYMBOLS")),
        Case("png_too_large", ["HUGE", "HOUSE"], {"HUGE.SLD": huge, "HOUSE.SLD": house}),
        Case("png_usage", ["HOUSE", "/S", "0"], files),
    ]


def drawing_cases(drawings):
    """dxf2sld on drawings of every entity kind in both forms, fitted and
    through a view, into a folder, high byte first, and what it refuses."""
    files = {}
    for name in sorted(os.listdir(drawings)):
        with open(os.path.join(drawings, name), "rb") as data:
            files[name.upper()] = data.read()
    names = [name for name in files if name.startswith("MIXED")]
    return [
        Case("drawings_fitted", names, files),
        Case("drawings_in_view_high_byte_first_in_folder",
             names + ["/S", "320x200", "/V", "-10,-50,90,50", "/B", "/D", "out"], files,
             console_changes=[(b"out/", b"out\\")]),
        Case("drawings_damaged", ["CUT", "NAN", "NONE"],
             {"CUT.DXF": files[names[0]][:500],
              "NAN.DXF": b"0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOINT\r\n10\r\nnan\r\n"}),
        Case("drawings_usage", []),
        Case("drawings_help", ["/?"]),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--posix", required=True, help="the POSIX build of the program")
    parser.add_argument("--windows", required=True, help="the same program for Windows")
    parser.add_argument("--wine", required=True, help="the command that runs a Windows program")
    parser.add_argument("--example", required=True, help="the bundled example slide")
    parser.add_argument("--slides", help="a directory of slides to convert in both forms")
    parser.add_argument("--library", help="a slide library for slb2dxf's, sld2slb's and sld2svg's cases")
    parser.add_argument("--drawings", help="a directory of DXF drawings for dxf2sld's cases")
    parser.add_argument("--scratch", required=True)
    parser.add_argument("group")
    options = parser.parse_args()
    if not os.access(options.posix, os.X_OK):
        print(f"{options.posix} is missing: build the POSIX programs first (tools/test)")
        return 1
    with open(options.example, "rb") as data:
        house = data.read()
    if options.group == "slides":
        cases = slide_cases(options.slides)
    elif options.group == "library":
        with open(options.library, "rb") as data:
            cases = library_cases(data.read(), house)
    elif options.group == "builder":
        with open(options.library, "rb") as data:
            cases = builder_cases(data.read())
    elif options.group == "drawings":
        cases = drawing_cases(options.drawings)
    elif options.group == "pictures":
        with open(options.library, "rb") as data:
            cases = picture_cases(data.read(), house)
    elif options.group == "png":
        with open(options.library, "rb") as data:
            cases = png_cases(data.read(), house)
    else:
        cases = case_groups(house)[options.group]
    scratch = os.path.join(options.scratch, options.group)
    os.makedirs(scratch, exist_ok=True)
    failed = [case.name for case in cases if not compare(case, options, scratch)]
    print(f"{len(cases) - len(failed)} of {len(cases)} cases alike")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
