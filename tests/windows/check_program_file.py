#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads a Windows program's PE file as the system's loader and Explorer do,
without the tools that built it, and checks what it tells them: a console
program whose subsystem version is the lowest that has every call it imports,
its version information (product, version, licence) and its application
manifest (supported systems, no elevation, long-path awareness).

check_program_file.py --program sld2dxf.exe --version 1.0.0
"""
import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

# The Windows version that first has each call a program of the family may
# import; calls older than Windows XP x64 (5.2) are left out.
CALL_VERSIONS = {
    "CancelSynchronousIo": (6, 0),
    "GetTickCount64": (6, 0),
    "GetFileInformationByHandleEx": (6, 0),
    "SetFileInformationByHandle": (6, 0),
    "GetFinalPathNameByHandleW": (6, 0),
    "CreateSymbolicLinkW": (6, 0),
    "InitOnceExecuteOnce": (6, 0),
    "InitializeSRWLock": (6, 0),
    "AcquireSRWLockExclusive": (6, 0),
    "SleepConditionVariableCS": (6, 0),
    "InitializeConditionVariable": (6, 0),
    "CreateFile2": (6, 2),
    "GetSystemTimePreciseAsFileTime": (6, 2),
}
OLDEST_SUBSYSTEM = (5, 2)
CONSOLE_SUBSYSTEM = 3

RT_VERSION = 16
RT_MANIFEST = 24

ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"
ASSEMBLY_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SUPPORTED_SYSTEMS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


class PeFile:
    """The parts of a 64-bit PE file that the checks read."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe_offset:pe_offset + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        coff = pe_offset + 4
        section_count, = struct.unpack_from("<H", data, coff + 2)
        optional_size, = struct.unpack_from("<H", data, coff + 16)
        optional = coff + 20
        magic, = struct.unpack_from("<H", data, optional)
        if magic != 0x20B:
            raise ValueError(f"not a 64-bit program (optional header magic {magic:#x})")
        # Offsets in the PE32+ optional header.
        self.os_version = struct.unpack_from("<HH", data, optional + 40)
        self.subsystem_version = struct.unpack_from("<HH", data, optional + 48)
        self.subsystem, = struct.unpack_from("<H", data, optional + 68)
        directory_count, = struct.unpack_from("<I", data, optional + 108)
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * index)
                            for index in range(directory_count)]
        self.sections = []
        for index in range(section_count):
            header = optional + optional_size + 40 * index
            virtual_size, address, raw_size, raw_offset = struct.unpack_from(
                "<IIII", data, header + 8)
            self.sections.append((address, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for address, size, raw_offset in self.sections:
            if address <= rva < address + size:
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} lies in no section")

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """Each imported DLL with the names of its calls."""
        rva, size = self.directories[1]
        found = {}
        descriptor = self.offset(rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, descriptor)
            if name == 0:
                return found
            calls = found.setdefault(self.text(name).lower(), [])
            entry = self.offset(lookup or thunks)
            while True:
                (value,) = struct.unpack_from("<Q", self.data, entry)
                if value == 0:
                    break
                if not value >> 63:
                    calls.append(self.text(value + 2))
                entry += 8
            descriptor += 20

    def resources(self, kind):
        """The data of every resource of the kind, whatever its name and language."""
        rva, size = self.directories[2]
        if size == 0:
            return []
        root = self.offset(rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, root + directory + 12)
            for index in range(named + numbered):
                yield struct.unpack_from("<II", self.data, root + directory + 16 + 8 * index)

        def leaves(directory):
            for _, target in entries(directory):
                if target >> 31:
                    yield from leaves(target & 0x7FFFFFFF)
                else:
                    data_rva, data_size = struct.unpack_from("<II", self.data, root + target)
                    start = self.offset(data_rva)
                    yield self.data[start:start + data_size]

        found = []
        for identifier, target in entries(0):
            if identifier == kind and target >> 31:
                found.extend(leaves(target & 0x7FFFFFFF))
        return found


def version_blocks(data, start=0, end=None):
    """The blocks of a VS_VERSIONINFO resource: (key, value bytes, is text, children)."""
    end = len(data) if end is None else end
    blocks = []
    while start + 6 <= end:
        length, value_length, is_text = struct.unpack_from("<HHH", data, start)
        if length == 0:
            break
        key_end = start + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[start + 6:key_end].decode("utf-16-le")
        value_start = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if is_text else value_length
        value = data[value_start:value_start + value_size]
        children_start = (value_start + value_size + 3) & ~3
        children = version_blocks(data, children_start, start + length)
        blocks.append((key, value, is_text, children))
        start = (start + length + 3) & ~3
    return blocks


def version_strings(resource):
    strings = {}
    (root,) = version_blocks(resource)
    key, fixed, _, children = root
    if key != "VS_VERSION_INFO":
        raise ValueError(f"version resource named {key}")
    signature, _, file_ms, file_ls = struct.unpack_from("<IIII", fixed)
    if signature != 0xFEEF04BD:
        raise ValueError("no fixed file information")
    numbers = (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF)
    for child_key, _, _, tables in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, _, values in tables:
            for name, value, _, _ in values:
                strings[name] = value.decode("utf-16-le").rstrip("\0")
    return numbers, strings


def check(path, version):
    with open(path, "rb") as program:
        pe = PeFile(program.read())
    failures = []
    name = os.path.splitext(os.path.basename(path))[0]

    calls = [call for dll in pe.imports().values() for call in dll]
    needed = max([CALL_VERSIONS.get(call, OLDEST_SUBSYSTEM) for call in calls])
    newest = sorted(call for call in calls if CALL_VERSIONS.get(call) == needed)
    if pe.subsystem != CONSOLE_SUBSYSTEM:
        failures.append(f"subsystem {pe.subsystem}, not the console's ({CONSOLE_SUBSYSTEM})")
    if pe.subsystem_version != needed:
        failures.append(f"subsystem version {pe.subsystem_version}, but its calls need {needed}"
                        f" ({', '.join(newest) or 'none newer'})")
    if pe.os_version != needed:
        failures.append(f"operating system version {pe.os_version}, not {needed}")

    versions = pe.resources(RT_VERSION)
    if len(versions) != 1:
        failures.append(f"{len(versions)} version resources, not one")
    else:
        numbers, strings = version_strings(versions[0])
        wanted_numbers = tuple(int(part) for part in version.split(".")) + (0,)
        if numbers != wanted_numbers:
            failures.append(f"file version {numbers}, not {wanted_numbers}")
        wanted = {"ProductName": "sld2dxf", "ProductVersion": version, "FileVersion": version,
                  "OriginalFilename": name + ".exe", "InternalName": name}
        for key, value in wanted.items():
            if strings.get(key) != value:
                failures.append(f"version information {key} is {strings.get(key)!r}, not {value!r}")
        if "MIT License" not in strings.get("LegalCopyright", ""):
            failures.append(f"LegalCopyright {strings.get('LegalCopyright')!r} names no licence")
        if not strings.get("FileDescription"):
            failures.append("no FileDescription")

    manifests = pe.resources(RT_MANIFEST)
    if len(manifests) != 1:
        failures.append(f"{len(manifests)} manifests, not one")
    else:
        assembly = ElementTree.fromstring(manifests[0])
        identity = assembly.find(ASSEMBLY + "assemblyIdentity")
        if identity is None or identity.get("name") != "sld2dxf." + name:
            failures.append("the manifest's assembly identity does not name the program")
        level = assembly.find(f".//{ASSEMBLY_V3}requestedExecutionLevel")
        if level is None or level.get("level") != "asInvoker":
            failures.append("the manifest does not run the program as its user (asInvoker)")
        supported = {element.get("Id") for element in
                     assembly.iter(COMPATIBILITY + "supportedOS")}
        for system_id, system in SUPPORTED_SYSTEMS.items():
            if system_id not in supported:
                failures.append(f"the manifest does not declare {system}")
        aware = assembly.find(f".//{WINDOWS_SETTINGS_2016}longPathAware")
        if aware is None or aware.text.strip().lower() != "true":
            failures.append("the manifest does not declare long-path awareness")

    for failure in failures:
        print(f"{path}: {failure}")
    if not failures:
        print(f"{path}: subsystem {needed[0]}.{needed[1]} for {', '.join(newest)};"
              f" version {version}; manifest for Vista to 11, long paths")
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--version", required=True, help="the project's version, as 1.0.0")
    options = parser.parse_args()
    return 0 if check(options.program, options.version) else 1


if __name__ == "__main__":
    sys.exit(main())
