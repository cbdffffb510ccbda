#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""sld2txt.exe and txt2sld.exe under Wine against the POSIX sld2txt.

usage: check_text_programs.py --wine WINE --posix-sld2txt PATH --sld2txt EXE
       --txt2sld EXE --scratch DIR FILE ...

For every slide or library given, sld2txt.exe writes on standard output the
POSIX program's text with CR LF line ends and nothing on standard error, and
txt2sld.exe makes the very bytes back both from that text and from the POSIX
text with LF line ends.
"""
import argparse
import os
import shutil
import subprocess
import sys

TIMEOUT_SECONDS = 120


def run(command, work):
    completed = subprocess.run(command, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               timeout=TIMEOUT_SECONDS)
    # Exit codes through Wine keep their low byte only.
    return completed.stdout, completed.stderr, completed.returncode & 0xFF


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", required=True)
    parser.add_argument("--posix-sld2txt", required=True)
    parser.add_argument("--sld2txt", required=True)
    parser.add_argument("--txt2sld", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("files", nargs="+")
    options = parser.parse_args()
    shutil.rmtree(options.scratch, ignore_errors=True)
    os.makedirs(options.scratch)
    failures = []
    texts = []
    originals = {}
    for number, path in enumerate(options.files):
        name = f"f{number}{os.path.splitext(path)[1]}"
        shutil.copyfile(path, os.path.join(options.scratch, name))
        with open(path, "rb") as original:
            originals[number] = original.read()
        posix_text, posix_errors, posix_code = run([options.posix_sld2txt, name], options.scratch)
        text, errors, code = run([options.wine, options.sld2txt, name], options.scratch)
        if (text, errors, code) != (posix_text.replace(b"\n", b"\r\n"), posix_errors, posix_code):
            failures.append(f"{path}: sld2txt.exe ended with {code} and wrote {len(text)} bytes "
                            f"({errors!r} on standard error), not the POSIX text with CR LF")
        for form, form_text in (("crlf", text), ("lf", posix_text)):
            text_name = f"f{number}{form}.txt"
            with open(os.path.join(options.scratch, text_name), "wb") as out:
                out.write(form_text)
            texts.append((number, form, text_name))
    arguments = [text_name for _, _, text_name in texts] + ["/D", "made"]
    console, _, code = run([options.wine, options.txt2sld] + arguments, options.scratch)
    if code != 0:
        failures.append(f"txt2sld.exe ended with {code}: {console[-400:]!r}")
    made_names = {name.upper(): name for name in os.listdir(os.path.join(options.scratch, "made"))}
    for number, form, text_name in texts:
        stem = text_name[:-len(".txt")].upper()
        made = made_names.get(stem + ".SLD") or made_names.get(stem + ".SLB")
        if made is None:
            failures.append(f"{options.files[number]}: txt2sld.exe made nothing of its {form} text")
            continue
        with open(os.path.join(options.scratch, "made", made), "rb") as back:
            if back.read() != originals[number]:
                failures.append(f"{options.files[number]}: txt2sld.exe made other bytes of its "
                                f"{form} text")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"{len(options.files)} files: the POSIX text with CR LF, made back from either")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
