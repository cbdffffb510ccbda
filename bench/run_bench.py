#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Whole-process benchmark of sld2dxf against its I/O floor.

Builds the converter, the slide generator, the floor program and the batch
runner (CMake, in build-bench next to the sources unless told otherwise), and
times the converter and the floor with hyperfine, alternating between them
round by round, console on /dev/null, both DXF files in one directory, every
run on one processor. Small slides, where start-up counts: the bundled example
and generated slides of 2,000, 10,000 and 50,000 bytes, and a batch of 200
generated slides of 1 to 16 KB converted one process each (bench/batch_runner.cpp
runs the converter's batch and the floor's batch alike). Large slides, where
the work per record counts: generated slides of 1,000,000 and 10,000,000
bytes. The floor does only the I/O that the converter's output requires (see
bench/floor.cpp); before any timing, both programs' output is compared byte
for byte, and for the small slides and the batches (the large slides too with
--trace-all) their reads and writes are traced and compared call for call.
Prints a Markdown table; bench/run_bench.py --help for options.

With --library it times slb2dxf instead: one run over a generated library of
1,000 slides against the loop of dd and sld2dxf over the same slides, after
checking that both write the same drawings, and the peak resident set of
slb2dxf for few, many and larger slides.

With --builder it times sld2slb making a library of 1,000 generated slide
files (drawings of entities, and the realistic mix of the slide cases)
against cat concatenating the same files into one, both into a new file and
both over the file of an earlier run, after checking that sld2slb's library is
the generator's byte for byte, and the peak resident set of sld2slb for few,
many and larger slides.
With --fills it times slb2dxf /F against the same run without /F on libraries
of slides made mostly of fills (bench/make_fill_library.cpp): one slide of
1,000,000 bytes and 1,000 slides of 7,800, each fill followed by its outline
as vectors, as a screen that fills also draws the edges; the target is 1.5.
The same slides with bare fills, where /F adds the most, are timed too, for
the account, without a target.
With --pictures it times sld2svg: one run drawing every slide of a generated
library of 1,000 drawing-like slides against what a user does today to get
pictures of them (for each slide, Netpbm's sldtoppm -lib piped into
pnmtopng), after checking that both draw every slide; the peak resident set
of sld2svg for few, many and larger slides; and the bytes per vector of its
pictures.
With --text it times sld2txt writing the text of a drawing-like slide of
1,000,000 bytes (the one slide of make_picture_library 1 1000000, every point
on the screen) against `sldtoppm -verbose` listing its vectors, both to
/dev/null, after checking that the text's vectors are sldtoppm's and that
txt2sld makes the slide back from the text; the target is 4. sld2txt on the
1,000,000-byte benchmark slide is timed too, alone: sldtoppm stops at its
first vector off the screen.
"""

import argparse
import collections
import ctypes
import json
import os
import re
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE_SLIDE = os.path.join(SOURCE_DIR, "examples", "house.sld")
SMALL_SIZES = (2000, 10000, 50000)
# A typical folder: slides of a few hundred to a few thousand records.
BATCH_COUNT = 200
BATCH_SIZES = [1000 + (index * 7919) % 15000 for index in range(BATCH_COUNT)]
# Start-up weighs most in a small slide; the target allows it a little more.
SMALL_RATIO_TARGET = 1.15
LARGE_RATIO_TARGET = 1.10
MEMORY_TOLERANCE = 0.10
FORMS = (("binary", []), ("ASCII", ["/A"]))
# One line of the trace: strace -y -s 0 shows each descriptor with its path.
TRACE_LINE = re.compile(r'^\d+\s+(read|write)\((\d+)<([^>]*)>, ""(?:\.\.\.)?, (\d+)\)\s+= (-?\d+)')


def log(text):
    print(text, file=sys.stderr, flush=True)


def run(command, **options):
    return subprocess.run(command, check=True, **options)


def install_packages(missing):
    """Installs the Debian packages named, when root; ends the script otherwise."""
    if not missing:
        return
    if os.geteuid() != 0:
        sys.exit("run_bench: needs the Debian packages " + " ".join(missing) +
                 " (sudo apt-get install " + " ".join(missing) + ")")
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    install = ["apt-get", "install", "-y", "-q"] + missing
    if subprocess.run(install, env=environment, stdin=subprocess.DEVNULL).returncode != 0:
        run(["apt-get", "update", "-q"], env=environment, stdin=subprocess.DEVNULL)
        run(install, env=environment, stdin=subprocess.DEVNULL)


def package_installed(package):
    return subprocess.run(["dpkg", "-s", package], capture_output=True).returncode == 0


def build(build_dir, micro, library, builder=False, fills=False, pictures=False, png=False,
          text=False):
    log(f"building in {build_dir}")
    run(["cmake", "-S", SOURCE_DIR, "-B", build_dir, "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=Release", "-DSLD2DXF_BUILD_BENCH=ON"], stdout=subprocess.DEVNULL)
    targets = ["sld2dxf", "make_bench_slide", "sld2dxf_floor", "batch_runner"]
    targets += ["micro_bench"] if micro else []
    targets += ["slb2dxf", "make_bench_slides"] if library else []
    targets += ["sld2slb", "make_bench_slides"] if builder else []
    targets += ["slb2dxf", "make_fill_library"] if fills else []
    targets += ["sld2svg", "make_picture_library"] if pictures else []
    targets += ["sld2png", "make_picture_library"] if png else []
    targets += ["sld2txt", "txt2sld", "make_picture_library"] if text else []
    run(["cmake", "--build", build_dir, "--target"] + targets, stdout=subprocess.DEVNULL)
    return {
        "converter": os.path.join(build_dir, "sld2dxf"),
        "generator": os.path.join(build_dir, "bench", "make_bench_slide"),
        "floor": os.path.join(build_dir, "bench", "sld2dxf_floor"),
        "runner": os.path.join(build_dir, "bench", "batch_runner"),
        "micro": os.path.join(build_dir, "bench", "micro_bench"),
        "library_converter": os.path.join(build_dir, "slb2dxf"),
        "builder": os.path.join(build_dir, "sld2slb"),
        "slides_generator": os.path.join(build_dir, "bench", "make_bench_slides"),
        "fill_generator": os.path.join(build_dir, "bench", "make_fill_library"),
        "picture_program": os.path.join(build_dir, "sld2svg"),
        "png_program": os.path.join(build_dir, "sld2png"),
        "picture_generator": os.path.join(build_dir, "bench", "make_picture_library"),
        "text_program": os.path.join(build_dir, "sld2txt"),
        "slide_maker": os.path.join(build_dir, "txt2sld"),
    }


def run_generator(command):
    """The counts that a generator prints as "name number" pairs."""
    words = run(command, capture_output=True, text=True).stdout.split()
    return {words[i]: int(words[i + 1]) for i in range(0, len(words), 2)}


def generate(programs, slide, size, seed):
    return run_generator([programs["generator"], str(size), str(seed), slide])


def generated_slide(programs, work_dir, size, seed):
    slide = os.path.join(work_dir, f"slide{size}.sld")
    counts = generate(programs, slide, size, seed)
    log(f"slide of {size} bytes: {counts['records']} records, {counts['vectors']} vectors")
    return slide


def size_text(size):
    return f"{round(size / 1e6, 1):g} MB" if size >= 1e6 else f"{round(size / 1e3):g} KB"


class Case:
    """One slide in one form: the commands and the reference output."""

    def __init__(self, programs, work_dir, slide, name, label, form, switch):
        stem = os.path.join(work_dir, f"{name}-{form.lower()}")
        self.label = label
        self.form = form
        self.slide_size = os.path.getsize(slide)
        self.converter = [programs["converter"], slide, stem + "-converter"] + switch
        self.converter_dxf = stem + "-converter.DXF"
        self.reference_dxf = stem + "-reference.DXF"
        self.transcript = stem + "-console.txt"
        self.floor_dxf = stem + "-floor.DXF"
        self.floor = [programs["floor"], slide, self.floor_dxf, self.reference_dxf,
                      self.transcript]

    def make_reference(self):
        with open(self.transcript, "wb") as console:
            run(self.converter, stdout=console)
        shutil.copyfile(self.converter_dxf, self.reference_dxf)
        self.dxf_size = os.path.getsize(self.reference_dxf)
        with open(self.transcript, "rb") as console:
            # Every record rewrites the field after four backspaces.
            self.record_count = console.read().count(b"\b\b\b\b")

    def check_output(self):
        """The floor must write what the converter writes, byte for byte."""
        with tempfile.TemporaryFile() as console:
            run(self.floor, stdout=console)
            console.seek(0)
            floor_console = console.read()
        with open(self.transcript, "rb") as transcript:
            if floor_console != transcript.read():
                sys.exit(f"run_bench: the floor's console output differs ({self.label} {self.form})")
        if not same_file(self.floor_dxf, self.reference_dxf):
            sys.exit(f"run_bench: the floor's DXF file differs ({self.label} {self.form})")


class Batch:
    """Slides converted one process each: the converter's batch and the floor's."""

    def __init__(self, programs, work_dir, cases, form):
        self.label = f"{len(cases)} slides"
        self.form = form
        self.cases = cases
        self.slide_size = sum(case.slide_size for case in cases)
        stem = os.path.join(work_dir, f"batch-{form.lower()}")
        self.converter = [programs["runner"], self.write_list(stem + "-converter.txt", "converter")]
        self.floor = [programs["runner"], self.write_list(stem + "-floor.txt", "floor")]

    def write_list(self, name, program):
        with open(name, "w") as commands:
            for case in self.cases:
                commands.write("\t".join(getattr(case, program)) + "\n")
        return name

    def make_reference(self):
        for case in self.cases:
            case.make_reference()
        self.dxf_size = sum(case.dxf_size for case in self.cases)
        self.record_count = sum(case.record_count for case in self.cases)

    def check_output(self):
        for case in self.cases:
            case.check_output()


def same_file(first, second):
    return subprocess.run(["cmp", "-s", first, second]).returncode == 0


def traced_calls(command, work_dir):
    """The reads and writes of a run by what they touch, request and return."""
    log_name = os.path.join(work_dir, "trace.log")
    with open(os.devnull, "wb") as null:
        run(["strace", "-f", "-qq", "-y", "-s", "0", "-e", "trace=read,write",
             "-e", "signal=none", "-o", log_name] + command, stdout=null)
    calls = collections.Counter()
    with open(log_name) as trace:
        for line in trace:
            match = TRACE_LINE.match(line)
            if match is None:
                continue
            call, _, path, requested, returned = match.groups()
            if path == os.devnull:
                target = "console"
            elif path.endswith(".sld"):
                target = "slide"
            elif path.endswith(".DXF"):
                target = "DXF"
            else:
                continue  # the batch runner's list, or a shared library being loaded
            calls[(call, target, int(requested), int(returned))] += 1
    os.remove(log_name)
    return calls


def check_calls(case, work_dir):
    converter = traced_calls(case.converter, work_dir)
    floor = traced_calls(case.floor, work_dir)
    if converter != floor:
        sys.exit(f"run_bench: the floor's reads and writes differ ({case.label} {case.form}):\n"
                 f"  converter {sorted(converter.items())}\n  floor     {sorted(floor.items())}")
    summary = collections.Counter()
    for (call, target, _, _), count in converter.items():
        summary[f"{call}s of the {target}"] += count
    log(f"  {case.label} {case.form}: same calls, " +
        ", ".join(f"{count} {name}" for name, count in sorted(summary.items())))


# ptrace(2) requests, options and events (<sys/ptrace.h>), and waitpid's __WALL.
PTRACE_TRACEME = 0
PTRACE_CONT = 7
PTRACE_SETOPTIONS = 0x4200
PTRACE_O_TRACEFORK = 0x02
PTRACE_O_TRACEVFORK = 0x04
PTRACE_O_TRACECLONE = 0x08
PTRACE_O_TRACEEXEC = 0x10
PTRACE_O_TRACEEXIT = 0x40
PTRACE_O_EXITKILL = 0x100000
PTRACE_EVENT_EXIT = 6
WAIT_ALL = 0x40000000
LIBC = ctypes.CDLL(None, use_errno=True)
LIBC.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
LIBC.ptrace.restype = ctypes.c_long


def proc_kib(pid, name, field):
    with open(f"/proc/{pid}/{name}") as lines:
        for line in lines:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def peak_memory_kib(command):
    """Peak resident set of one run in KiB, to the page: of its largest process (a
    batch's converters among them), each read from /proc when it exits.

    GNU time's figure (getrusage) is the kernel's count of resident pages, which each
    processor keeps in batches of at least 32 pages and which getrusage reads without
    the batches not yet added up: it moves in steps of 128 KiB, more than a tenth of a
    small program, and whether a run lands a step higher depends on whether its
    anonymous memory reached 32 pages, not on how much it grew. A process stopped at
    its exit still has every page mapped, and /proc counts them one by one
    (smaps_rollup always, the high-water mark in status where the kernel adds up the
    batches too). A child forked from this script leaves the script's pages behind at
    its exec, unlike in getrusage, which keeps the largest of both.
    """
    child = os.fork()
    if child == 0:
        try:
            null = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null, 1)
            LIBC.ptrace(PTRACE_TRACEME, 0, None, None)
            os.execv(command[0], command)
        finally:
            os._exit(127)
    os.waitpid(child, WAIT_ALL)  # stopped at its exec
    options = (PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE |
               PTRACE_O_TRACEEXEC | PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)
    LIBC.ptrace(PTRACE_SETOPTIONS, child, None, ctypes.c_void_p(options))
    traced, peak, status = {child}, 0, None
    LIBC.ptrace(PTRACE_CONT, child, None, None)
    while True:
        try:
            pid, stop = os.waitpid(-1, WAIT_ALL)
        except ChildProcessError:
            break
        if not os.WIFSTOPPED(stop):
            status = stop if pid == child else status
            continue
        signal_number, event = os.WSTOPSIG(stop), stop >> 16
        if event == PTRACE_EVENT_EXIT:
            peak = max(peak, proc_kib(pid, "smaps_rollup", "Rss"),
                       proc_kib(pid, "status", "VmHWM"))
        if event != 0 or signal_number == signal.SIGTRAP or pid not in traced:
            # A new process starts stopped; events and traps are the tracer's.
            signal_number = 0
        traced.add(pid)
        LIBC.ptrace(PTRACE_CONT, pid, None, ctypes.c_void_p(signal_number))
    if status is None or os.waitstatus_to_exitcode(status) != 0:
        raise subprocess.CalledProcessError(
            -1 if status is None else os.waitstatus_to_exitcode(status), command)
    return peak


# hyperfine's options for two programs started without a shell, their console discarded.
DIRECT_RUN_OPTIONS = ["-N", "--output", "null"]


def alternating_medians(commands, label, work_dir, rounds, runs, warmup,
                        options=DIRECT_RUN_OPTIONS):
    """Median wall times of two commands, each one text for hyperfine, over rounds whose
    order alternates; options are hyperfine's for both."""
    times = {0: [], 1: []}
    export = os.path.join(work_dir, "hyperfine.json")
    for round_index in range(rounds):
        order = [0, 1] if round_index % 2 == 0 else [1, 0]
        run(["hyperfine", "--style", "none", "--warmup", str(warmup), "--runs", str(runs),
             "--export-json", export] + options + [commands[i] for i in order],
            stdout=subprocess.DEVNULL)
        with open(export) as results:
            for index, result in zip(order, json.load(results)["results"]):
                times[index].extend(result["times"])
        log(f"  {label}: round {round_index + 1} of {rounds}")
    os.remove(export)
    return statistics.median(times[0]), statistics.median(times[1])


def memory_shapes(slide_count, slide_size):
    """Slide count and bytes per slide of the memory runs: few, many, and larger slides."""
    return [(max(slide_count // 10, 1), slide_size), (slide_count, slide_size),
            (max(slide_count // 10, 1), slide_size * 10)]


def memory_growth_failures(memories, fixed_buffers_kib, entry_kib, shape_text):
    """A text for each later (count, measure, peak KiB) of memories whose peak passes the
    first's, within the tolerance, by more than the fixed buffers and an entry for each
    further slide; shape_text.format(count, measure) begins it."""
    fewest, _, base = memories[0]
    failures = []
    for count, measure, memory in memories[1:]:
        allowed = (base * (1 + MEMORY_TOLERANCE) + fixed_buffers_kib +
                   (count - fewest) * entry_kib)
        if memory > allowed:
            failures.append(f"{shape_text.format(count, measure)}: peak RSS {memory} KiB "
                            f"against at most {allowed:.0f} KiB")
    return failures


def time_case(case, work_dir, rounds, runs, warmup):
    """Median wall times of converter and floor."""
    return alternating_medians([shlex.join(case.converter), shlex.join(case.floor)],
                               f"{case.label} {case.form}", work_dir, rounds, runs, warmup)


def pin_to_processor(requested):
    """One processor for every timed run: no migrations, the same caches."""
    cpu = requested if requested is not None else max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {cpu})
    return cpu


def small_cases(programs, work_dir, seed):
    """The example and the small generated slides in both forms, and the batches."""
    slides = [(EXAMPLE_SLIDE, "example", "example")]
    for size in SMALL_SIZES:
        slides.append((generated_slide(programs, work_dir, size, seed), f"slide{size}",
                       size_text(size)))
    cases = [Case(programs, work_dir, slide, name, label, form, switch)
             for slide, name, label in slides for form, switch in FORMS]
    batch_slides = []
    for index, size in enumerate(BATCH_SIZES):
        slide = os.path.join(work_dir, f"batch{index:03d}.sld")
        generate(programs, slide, size, seed + index)
        batch_slides.append(slide)
    log(f"batch of {BATCH_COUNT} slides of {min(BATCH_SIZES)} to {max(BATCH_SIZES)} bytes")
    for form, switch in FORMS:
        items = [Case(programs, work_dir, slide, f"batch{index:03d}", "", form, switch)
                 for index, slide in enumerate(batch_slides)]
        cases.append(Batch(programs, work_dir, items, form))
    return cases


def large_cases(programs, work_dir, sizes, seed):
    cases = []
    for size in sizes:
        slide = generated_slide(programs, work_dir, size, seed)
        cases += [Case(programs, work_dir, slide, f"slide{size}", size_text(size), form, switch)
                  for form, switch in FORMS]
    return cases


def time_text(seconds):
    return f"{seconds * 1000:.2f} ms" if seconds < 0.1 else f"{seconds * 1000:.0f} ms"


def print_table(rows, cpu):
    print(f"\n{os.cpu_count()} cores, every run on processor {cpu}; times are medians over "
          "hyperfine rounds, converter and floor alternating\n")
    print("| Slide | Form | Records | DXF | Converter | Floor | Ratio | Target | Records/s "
          "| DXF MB/s | Peak RSS |")
    print("|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for case, converter, floor, memory, target in rows:
        print(f"| {case.label} | {case.form} | {case.record_count:,} "
              f"| {size_text(case.dxf_size)} | {time_text(converter)} | {time_text(floor)} "
              f"| {converter / floor:.2f} | {target:.2f} "
              f"| {case.record_count / converter / 1e6:.2f} M "
              f"| {case.dxf_size / 1e6 / converter:.0f} | {memory / 1024:.1f} MiB |")


# ---- slb2dxf on a whole library against the loop a user would write without
# it: each slide cut out of the library with dd, then sld2dxf on it.

LIBRARY_SPEEDUP_TARGET = 5.0
# What slb2dxf's memory may grow by, and nothing else: each directory entry
# (its name, address and extent, and its folded name for the duplicate check)
# and the reader's and writer's 64 KiB buffers, which a small slide touches
# only as far as its bytes reach.
DIRECTORY_ENTRY_KIB = 0.25
FIXED_BUFFERS_KIB = 2 * 64
LIBRARY_LOOP = """\
# Every slide of the library: its bytes cut out with dd, then sld2dxf on them.
while read -r name address size; do
  dd if="$1" of="$2/$name.SLD" iflag=skip_bytes,count_bytes skip="$address" count="$size" \\
    bs=65536 status=none
  "$3" "$2/$name.SLD" $4 >/dev/null
done <"$5"
"""


def generate_library(programs, work_dir, slide_count, slide_size, seed):
    """A library of the realistic mix; the slides' own files are not used."""
    library = os.path.join(work_dir, f"library-{slide_count}x{slide_size}.slb")
    folder = library + ".files"
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    counts = run_generator([programs["slides_generator"], "mixed", str(slide_count),
                            str(slide_size), str(seed), folder, library])
    shutil.rmtree(folder)
    return library, counts


def library_listing(programs, library, listing):
    """Name, address and size of every slide, as slb2dxf /L shows them."""
    shown = run([programs["library_converter"], library, "/L"], capture_output=True).stdout
    rows = [line.split() for line in shown.decode("ascii").split("\r\n")]
    slides = [row for row in rows if len(row) == 3 and row[1].isdigit() and row[2].isdigit()]
    with open(listing, "w") as out:
        for name, address, size in slides:
            out.write(f"{name} {address} {size}\n")
    return [name for name, _, _ in slides]


class LibraryCase:
    """One library in one form: slb2dxf in one run, and the loop."""

    def __init__(self, programs, work_dir, library, form, switch):
        stem = os.path.join(work_dir, f"library-{form.lower()}")
        self.form = form
        self.library_dir = stem + "-slb2dxf"
        self.loop_dir = stem + "-loop"
        os.makedirs(self.loop_dir, exist_ok=True)
        listing = os.path.join(work_dir, "library-listing.txt")
        self.names = library_listing(programs, library, listing)
        script = os.path.join(work_dir, "library-loop.sh")
        with open(script, "w") as out:
            out.write(LIBRARY_LOOP)
        self.library_command = [programs["library_converter"], library, "/D",
                                self.library_dir] + switch
        self.loop_command = ["bash", script, library, self.loop_dir, programs["converter"],
                             " ".join(switch), listing]

    def check_output(self):
        """The loop's drawings and slb2dxf's must be the same, file for file."""
        with open(os.devnull, "wb") as null:
            run(self.library_command, stdout=null)
            run(self.loop_command, stdout=null)
        for name in self.names:
            if not same_file(os.path.join(self.library_dir, name + ".DXF"),
                             os.path.join(self.loop_dir, name + ".DXF")):
                sys.exit(f"run_bench: slb2dxf's {name}.DXF differs from sld2dxf's ({self.form})")


def time_library_case(case, work_dir, rounds, runs):
    """Median wall times of slb2dxf and the loop."""
    return alternating_medians([shlex.join(case.library_command), shlex.join(case.loop_command)],
                               f"library {case.form}", work_dir, rounds, runs, 1)


def library_memory(programs, work_dir, slide_count, slide_size, seed):
    """Peak resident set of slb2dxf on libraries of few, many, and larger slides."""
    memories = []
    for count, size in memory_shapes(slide_count, slide_size):
        library, counts = generate_library(programs, work_dir, count, size, seed)
        folder = os.path.join(work_dir, f"memory-{count}x{size}")
        memory = statistics.median(
            peak_memory_kib([programs["library_converter"], library, "/D", folder])
            for _ in range(3))
        memories.append((count, counts["records"] // count, memory))
    return memories


def library_benchmark(options, programs, work_dir):
    """Prints the library tables; returns the failures against the targets."""
    library, counts = generate_library(programs, work_dir, options.library_slides,
                                       options.library_slide_size, options.seed)
    log(f"library of {counts['slides']} slides, {counts['records']} records, "
        f"{counts['bytes']} bytes")
    cases = []
    for form, switch in FORMS:
        case = LibraryCase(programs, work_dir, library, form, switch)
        case.check_output()
        cases.append(case)
    log("every drawing of slb2dxf identical to sld2dxf's of the slide cut out")

    cpu = pin_to_processor(options.cpu)
    rows = [(case,) + time_library_case(case, work_dir, options.library_rounds, 1)
            for case in cases]
    memories = library_memory(programs, work_dir, options.library_slides,
                              options.library_slide_size, options.seed)

    print(f"\nA library of {counts['slides']:,} slides, {counts['records']:,} records "
          f"({counts['bytes'] / 1e6:.1f} MB); every run on processor {cpu}; medians over "
          f"{options.library_rounds} rounds, the two alternating\n")
    print("| Form | slb2dxf | Loop (dd + sld2dxf) | Speed-up |")
    print("|---|---:|---:|---:|")
    for case, library_time, loop_time in rows:
        print(f"| {case.form} | {library_time * 1000:.0f} ms | {loop_time * 1000:.0f} ms "
              f"| {loop_time / library_time:.1f} |")
    print("\n| Slides | Records per slide | slb2dxf peak RSS |")
    print("|---:|---:|---:|")
    for count, records, memory in memories:
        print(f"| {count:,} | {records:,} | {memory / 1024:.1f} MiB |")

    failures = [f"library {case.form}: speed-up {loop_time / library_time:.1f}"
                for case, library_time, loop_time in rows
                if loop_time / library_time < LIBRARY_SPEEDUP_TARGET]
    return failures + memory_growth_failures(memories, FIXED_BUFFERS_KIB, DIRECTORY_ENTRY_KIB,
                                             "library of {} slides of {} records")


# ---- sld2slb making a library of many slide files against cat concatenating
# the same files into one: the same bytes read, and nearly the same written.

BUILDER_RATIO_TARGET = 1.5
# What sld2slb's memory may grow by, and nothing else: each directory entry
# (the slide's names, file name, size and plan step, the directory's 36 bytes)
# and the fixed buffers (the stage of 256 KiB and the reader's 64 KiB), which
# small slides touch only as far as their bytes reach.
BUILDER_ENTRY_KIB = 0.5
BUILDER_FIXED_BUFFERS_KIB = 256 + 64
BUILDER_KINDS = ("drawing", "mixed")


def generate_slide_files(programs, work_dir, kind, slide_count, slide_size, seed):
    """slide_count files of one kind in a folder of their own, and the library of them."""
    folder = os.path.join(work_dir, f"builder-{kind}-{slide_count}x{slide_size}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    library = folder + ".slb"
    counts = run_generator([programs["slides_generator"], kind, str(slide_count),
                            str(slide_size), str(seed), folder, library])
    files = [os.path.join(folder, name) for name in sorted(os.listdir(folder))]
    return files, library, counts


class BuilderCase:
    """One set of slide files: sld2slb making a library of them, and cat."""

    def __init__(self, programs, work_dir, kind, slide_count, slide_size, seed):
        self.kind = kind
        self.files, self.expected, self.counts = generate_slide_files(
            programs, work_dir, kind, slide_count, slide_size, seed)
        self.library = os.path.join(work_dir, f"builder-{kind}-made.slb")
        self.concatenated = os.path.join(work_dir, f"builder-{kind}-cat.out")
        self.console = os.path.join(work_dir, f"builder-{kind}-console.out")
        self.builder_command = [programs["builder"], self.library, "/N"] + self.files
        self.cat_command = ["cat"] + self.files

    def check_output(self):
        with open(os.devnull, "wb") as null:
            run(self.builder_command, stdout=null)
        if not same_file(self.library, self.expected):
            sys.exit(f"run_bench: sld2slb's library differs from the generator's ({self.kind})")


# Where each run writes. Nothing is there before a run of "new file" (both
# outputs are removed first, outside the timing), so neither pays for removing
# an earlier file. Both outputs are there before a run of "replacing", and both
# programs run from a shell that opens their output, so that each pays inside
# its timing for doing away with the old file: cat's truncation, sld2slb's
# removal of the library it replaces. (hyperfine's own --output file is opened,
# and truncated, before its timing starts.)
BUILDER_SCENARIOS = ("new file", "replacing")


def builder_commands(case, scenario):
    """The hyperfine arguments and the two commands (sld2slb, cat) of a scenario."""
    if scenario == "new file":
        prepare = shlex.join(["rm", "-f", case.library, case.concatenated])
        return (["-N", "--prepare", prepare, "--output", case.concatenated],
                [shlex.join(case.builder_command), shlex.join(case.cat_command)])
    for command, output in ((case.builder_command, case.console),
                            (case.cat_command, case.concatenated)):
        with open(output, "wb") as written:
            run(command, stdout=written)
    return (["--shell", "sh", "--output", "null"],
            [f"exec {shlex.join(case.builder_command)} > {shlex.quote(case.console)}",
             f"exec {shlex.join(case.cat_command)} > {shlex.quote(case.concatenated)}"])


def builder_medians(case, scenario, work_dir, rounds, runs):
    """Median wall times of sld2slb and cat over rounds whose order alternates.

    Both write into files: cat its output, sld2slb its library and its console.
    """
    options, commands = builder_commands(case, scenario)
    return alternating_medians(commands, f"{case.kind}, {scenario}", work_dir, rounds, runs, 2,
                               options)


def builder_memory(programs, work_dir, slide_count, slide_size, seed):
    """Peak resident set of sld2slb for few, many, and larger slides."""
    memories = []
    for count, size in memory_shapes(slide_count, slide_size):
        files, _, counts = generate_slide_files(programs, work_dir, "mixed", count, size, seed)
        library = os.path.join(work_dir, f"memory-{count}x{size}.slb")
        memory = statistics.median(
            peak_memory_kib([programs["builder"], library, "/N"] + files) for _ in range(3))
        memories.append((count, size, memory))
    return memories


def builder_benchmark(options, programs, work_dir):
    """Prints the tables of sld2slb; returns the failures against the targets."""
    cases = [BuilderCase(programs, work_dir, kind, options.builder_slides,
                         options.builder_slide_size, options.seed) for kind in BUILDER_KINDS]
    for case in cases:
        case.check_output()
    log("every library of sld2slb identical to the generator's")
    cpu = pin_to_processor(options.cpu)
    rows = [(case, scenario) + builder_medians(case, scenario, work_dir, options.builder_rounds,
                                                options.builder_runs)
            for case in cases for scenario in BUILDER_SCENARIOS]
    memories = builder_memory(programs, work_dir, options.builder_slides,
                              options.builder_slide_size, options.seed)

    print(f"\nA library of {options.builder_slides:,} slide files of "
          f"{options.builder_slide_size:,} bytes; every run on processor {cpu}; medians over "
          f"{options.builder_rounds} rounds of {options.builder_runs} runs, the two alternating\n")
    print("| Slides | Records | Output | sld2slb | cat | Ratio | Target |")
    print("|---|---:|---|---:|---:|---:|---:|")
    for case, scenario, builder_time, cat_time in rows:
        print(f"| {case.kind} | {case.counts['records']:,} | {scenario} | {time_text(builder_time)} "
              f"| {time_text(cat_time)} | {builder_time / cat_time:.2f} "
              f"| {BUILDER_RATIO_TARGET:.2f} |")
    print("\n| Slides | Bytes per slide | sld2slb peak RSS |")
    print("|---:|---:|---:|")
    for count, size, memory in memories:
        print(f"| {count:,} | {size:,} | {memory / 1024:.1f} MiB |")

    failures = [f"{case.kind}, {scenario}: ratio {builder_time / cat_time:.2f}"
                for case, scenario, builder_time, cat_time in rows
                if builder_time / cat_time > BUILDER_RATIO_TARGET]
    return failures + memory_growth_failures(memories, BUILDER_FIXED_BUFFERS_KIB,
                                             BUILDER_ENTRY_KIB, "{} slides of {} bytes")
# ---- slb2dxf /F against the same run without it.

FILL_RATIO_TARGET = 1.5
# Slide count and bytes per slide: one large slide, and a library of symbols.
FILL_SHAPES = ((1, 1000000), (1000, 7800))
FILL_SUMMARY = re.compile(rb"Vyplni: (\d+), SOLIDu: (\d+)")


def fill_benchmark(options, programs, work_dir):
    """Prints the fill table; returns the failures against the target."""
    rows = []
    cpu = None
    for outlines in ("drawn", "bare"):
        for slide_count, slide_size in FILL_SHAPES:
            library = os.path.join(work_dir, f"fills-{outlines}-{slide_count}x{slide_size}.slb")
            counts = run_generator([programs["fill_generator"], str(slide_count),
                                    str(slide_size), str(options.seed), outlines, library])
            for form, switch in FORMS:
                stem = os.path.join(work_dir, f"fills-{outlines}-{slide_count}-{form.lower()}")
                plain = [programs["library_converter"], library, "/D", stem + "-plain"] + switch
                filled = [programs["library_converter"], library, "/D", stem + "-filled",
                          "/F"] + switch
                with open(os.devnull, "wb") as null:
                    run(plain, stdout=null)
                shown = run(filled, capture_output=True).stdout
                fill_count, solid_count = map(int, FILL_SUMMARY.search(shown).groups())
                sizes = (folder_size(stem + "-plain", ".DXF"),
                         folder_size(stem + "-filled", ".DXF"))
                if cpu is None:
                    cpu = pin_to_processor(options.cpu)
                runs = 20 if slide_count == 1 else 2
                plain_time, filled_time = alternating_medians(
                    [shlex.join(plain), shlex.join(filled)],
                    f"fills {outlines} {slide_count} {form}", work_dir, options.fill_rounds,
                    runs, 1)
                rows.append((outlines, slide_count, slide_size, form, counts, fill_count,
                             solid_count, sizes, plain_time, filled_time))

    print(f"\nslb2dxf with and without /F on slides made mostly of fills; every run on "
          f"processor {cpu}; medians over {options.fill_rounds} rounds, the two alternating\n")
    print("| Outlines | Slides x bytes | Form | Fill records | Fills | SOLIDs | DXF without /F "
          "| with /F | Time without /F | with /F | Ratio |")
    print("|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for (outlines, slide_count, slide_size, form, counts, fill_count, solid_count, sizes,
         plain_time, filled_time) in rows:
        fill_share = 1 - (counts["records"] - counts["fillrecords"]) / counts["records"]
        print(f"| {outlines} | {slide_count:,} x {slide_size:,} | {form} | "
              f"{100 * fill_share:.0f} % | {fill_count:,} | {solid_count:,} | "
              f"{sizes[0] / 1e6:.2f} MB | {sizes[1] / 1e6:.2f} MB | "
              f"{time_text(plain_time)} | {time_text(filled_time)} | "
              f"{filled_time / plain_time:.2f} |")
    return [f"{outlines} {slide_count} x {slide_size} {form}: ratio {filled / plain:.2f}"
            for outlines, slide_count, slide_size, form, _, _, _, _, plain, filled in rows
            if outlines == "drawn" and filled / plain > FILL_RATIO_TARGET]


# ---- sld2svg on a whole library against what a user does today to get
# pictures: each slide rastered by sldtoppm -lib and written by pnmtopng.

PICTURE_SPEEDUP_TARGET = 10.0
# What sld2svg's memory may grow by, and nothing else: for each slide its
# directory entry and the name of its picture kept for the run's duplicate
# check, and the reader's, the writer's and the gallery's 64 KiB buffers, which
# a small slide touches only as far as its bytes reach.
PICTURE_ENTRY_KIB = 0.5
PICTURE_BUFFERS_KIB = 3 * 64
PICTURE_LOOP = """\
# Every slide of the library as a PNG picture: sldtoppm finds it in the
# library and rasters it, pnmtopng writes the PNG.
set -eo pipefail
while read -r name; do
  sldtoppm -lib "$name" "$1" 2>/dev/null | pnmtopng >"$2/$name.png"
done <"$3"
"""
EXAMPLES_DIR = os.path.join(SOURCE_DIR, "examples")


def generate_picture_library(programs, work_dir, slide_count, slide_size, seed):
    library = os.path.join(work_dir, f"pictures-{slide_count}x{slide_size}.slb")
    counts = run_generator([programs["picture_generator"], str(slide_count), str(slide_size),
                            str(seed), library])
    return library, counts


def folder_size(folder, extension):
    return sum(os.path.getsize(os.path.join(directory, name))
               for directory, _, names in os.walk(folder) for name in names
               if name.endswith(extension))


def svg_vector_count(folder):
    """Vectors of sld2svg's pictures, as their path data says: one segment for
    each line command, in any of its forms and repeats."""
    segments = 0
    token = re.compile(r"[MmLlHhVvZz]|-?\d+")
    for directory, _, names in os.walk(folder):
        for name in names:
            if not name.endswith(".svg"):
                continue
            with open(os.path.join(directory, name)) as picture:
                for data in re.findall(r'<path stroke="[^"]*" d="([^"]*)"', picture.read()):
                    command, numbers = None, 0
                    for item in token.findall(data):
                        if item.isalpha():
                            command, numbers = item, 0
                            continue
                        numbers += 1
                        per = 1 if command in "HhVv" else 2
                        if numbers % per == 0 and not (command in "Mm" and numbers == per):
                            segments += 1
    return segments


def picture_benchmark(options, programs, work_dir):
    """Prints the picture tables; returns the failures against the targets."""
    missing = [tool for tool in ("sldtoppm", "pnmtopng") if not shutil.which(tool)]
    if missing:
        install_packages(["netpbm"])
    library, counts = generate_picture_library(programs, work_dir, options.library_slides,
                                               options.picture_slide_size, options.seed)
    log(f"library of {counts['slides']} slides, {counts['vectors']} vectors, "
        f"{counts['fills']} fills, {counts['bytes']} bytes")
    names = [f"S{index + 1:04d}" for index in range(counts["slides"])]
    listing = os.path.join(work_dir, "pictures-listing.txt")
    with open(listing, "w") as out:
        out.write("".join(name + "\n" for name in names))
    script = os.path.join(work_dir, "pictures-loop.sh")
    with open(script, "w") as out:
        out.write(PICTURE_LOOP)
    picture_dir = os.path.join(work_dir, "pictures-sld2svg")
    loop_dir = os.path.join(work_dir, "pictures-loop")
    os.makedirs(loop_dir, exist_ok=True)
    picture_command = [programs["picture_program"], library, "/D", picture_dir]
    loop_command = ["bash", script, library, loop_dir, listing]

    with open(os.devnull, "wb") as null:
        run(picture_command, stdout=null)
        run(loop_command, stdout=null)
    stem = os.path.splitext(os.path.basename(library))[0]
    for name in names:
        if not os.path.getsize(os.path.join(picture_dir, stem, name + ".svg")):
            sys.exit(f"run_bench: sld2svg drew no {name}")
        if not os.path.getsize(os.path.join(loop_dir, name + ".png")):
            sys.exit(f"run_bench: the loop wrote no {name}.png")
    log("every slide drawn by sld2svg and by the loop")

    cpu = pin_to_processor(options.cpu)
    picture_time, loop_time = alternating_medians(
        [shlex.join(picture_command), shlex.join(loop_command)], "pictures", work_dir,
        options.library_rounds, 1, 1)
    memories = []
    for count, size in memory_shapes(options.library_slides, options.picture_slide_size):
        shape_library, shape_counts = generate_picture_library(programs, work_dir, count, size,
                                                               options.seed)
        folder = os.path.join(work_dir, f"pictures-memory-{count}x{size}")
        memory = statistics.median(
            peak_memory_kib([programs["picture_program"], shape_library, "/D", folder, "/H"])
            for _ in range(3))
        memories.append((count, shape_counts["vectors"] // count, memory))

    sizes = [("generated library", picture_dir, counts["vectors"])]
    examples_dir = os.path.join(work_dir, "pictures-examples")
    with open(os.devnull, "wb") as null:
        run([programs["picture_program"], os.path.join(EXAMPLES_DIR, "house.sld"),
             os.path.join(EXAMPLES_DIR, "symbols.slb"), "/D", examples_dir], stdout=null)
    sizes.append(("examples (house.sld, symbols.slb)", examples_dir,
                  svg_vector_count(examples_dir)))

    print(f"\nA library of {counts['slides']:,} drawing-like slides, {counts['vectors']:,} "
          f"vectors and {counts['fills']:,} fills ({counts['bytes'] / 1e6:.1f} MB); every run on "
          f"processor {cpu}; medians over {options.library_rounds} rounds, the two alternating\n")
    print("| sld2svg | Loop (sldtoppm + pnmtopng) | Speed-up |")
    print("|---:|---:|---:|")
    print(f"| {picture_time * 1000:.0f} ms | {loop_time * 1000:.0f} ms "
          f"| {loop_time / picture_time:.0f} |")
    print("\n| Slides | Vectors per slide | sld2svg /H peak RSS |")
    print("|---:|---:|---:|")
    for count, vectors, memory in memories:
        print(f"| {count:,} | {vectors:,} | {memory / 1024:.1f} MiB |")
    print("\n| Pictures of | Vectors | SVG bytes | Bytes per vector |")
    print("|---|---:|---:|---:|")
    for label, folder, vectors in sizes:
        total = folder_size(folder, ".svg")
        print(f"| {label} | {vectors:,} | {total:,} | {total / vectors:.1f} |")

    failures = []
    if loop_time / picture_time < PICTURE_SPEEDUP_TARGET:
        failures.append(f"pictures: speed-up {loop_time / picture_time:.1f}")
    return failures + memory_growth_failures(memories, PICTURE_BUFFERS_KIB, PICTURE_ENTRY_KIB,
                                             "pictures of {} slides of {} vectors")


TEXT_SPEEDUP_TARGET = 4.0
TEXT_SLIDE_SIZE = 1000000
TEXT_VECTOR = re.compile(rb"\((-?\d+),(-?\d+)\) \((-?\d+),(-?\d+)\) colour (\d+)$", re.M)
SLDTOPPM_VECTOR = re.compile(rb"Vector \((-?\d+), (-?\d+)\) - \((-?\d+), (-?\d+)\)\s+Color (\d+)")


def unordered_vectors(matches):
    """Vectors as the pair of their ends in one order, with the colour: sldtoppm lists
    a common-endpoint vector from its new end."""
    vectors = []
    for match in matches:
        x0, y0, x1, y1, colour = (int(value) for value in match.groups())
        vectors.append((min((x0, y0), (x1, y1)), max((x0, y0), (x1, y1)), colour))
    return vectors


def drawing_slide(programs, work_dir, size, seed):
    """The one slide of a generated picture library of one slide, as a file."""
    library, counts = generate_picture_library(programs, work_dir, 1, size, seed)
    with open(library, "rb") as source:
        # The header, the one entry and the end entry come before the slide.
        library_bytes = source.read()
    slide = os.path.join(work_dir, f"drawing{size}.sld")
    with open(slide, "wb") as out:
        out.write(library_bytes[32 + 36 + 36:])
    log(f"drawing-like slide of {size} bytes: {counts['vectors']} vectors")
    return slide


def text_benchmark(options, programs, work_dir):
    """Prints the text table; returns the failures against the target."""
    if not shutil.which("sldtoppm"):
        install_packages(["netpbm"])
    slide = drawing_slide(programs, work_dir, TEXT_SLIDE_SIZE, options.seed)
    text = run([programs["text_program"], slide], capture_output=True).stdout
    listing = run(["sldtoppm", "-verbose", slide], capture_output=True).stderr
    text_vectors = unordered_vectors(TEXT_VECTOR.finditer(text))
    if text_vectors != unordered_vectors(SLDTOPPM_VECTOR.finditer(listing)):
        sys.exit("run_bench: the text's vectors are not those sldtoppm lists")
    text_path = os.path.join(work_dir, "text-slide.txt")
    with open(text_path, "wb") as out:
        out.write(text)
    made_dir = os.path.join(work_dir, "text-made")
    run([programs["slide_maker"], text_path, "/D", made_dir], stdout=subprocess.DEVNULL)
    if not same_file(slide, os.path.join(made_dir, "text-slide.SLD")):
        sys.exit("run_bench: txt2sld does not make the slide back from its text")
    log(f"{len(text_vectors)} vectors, as sldtoppm lists them; the slide made back")
    bench_slide = generated_slide(programs, work_dir, TEXT_SLIDE_SIZE, options.seed)

    cpu = pin_to_processor(options.cpu)
    text_time, listing_time = alternating_medians(
        [shlex.join([programs["text_program"], slide]), shlex.join(["sldtoppm", "-verbose", slide])],
        "text", work_dir, options.rounds, 5, 1)
    bench_time, _ = alternating_medians(
        [shlex.join([programs["text_program"], bench_slide]),
         shlex.join([programs["text_program"], slide])],
        "text of the benchmark slide", work_dir, 2, 5, 1)
    print(f"\nA drawing-like slide of {TEXT_SLIDE_SIZE:,} bytes, {len(text_vectors):,} vectors "
          f"({len(text):,} bytes of text); every run on processor {cpu}; medians over "
          f"{options.rounds} rounds, the two alternating\n")
    print("| sld2txt | sldtoppm -verbose | Speed-up |")
    print("|---:|---:|---:|")
    print(f"| {text_time * 1000:.1f} ms | {listing_time * 1000:.1f} ms "
          f"| {listing_time / text_time:.1f} |")
    print(f"\nsld2txt on the benchmark slide of {TEXT_SLIDE_SIZE:,} bytes: "
          f"{bench_time * 1000:.1f} ms")
    if listing_time / text_time < TEXT_SPEEDUP_TARGET:
        return [f"text: speed-up {listing_time / text_time:.1f}"]
    return []


# ---- sld2png against the same loop, per slide of a library of typical
# slides, and on a slide of 1 MB against sldtoppm piped into pnmtopng. The
# slide cases' benchmark slide of random records reaches past the screen,
# which sldtoppm refuses, so the 1 MB slide is a drawing-like one of the
# picture library's kind, alone in a library.

PNG_LIBRARY_TARGET = 5.0
PNG_LARGE_TARGET = 2.0
PNG_LARGE_SIZE = 1000000
# Beyond the picture's 4 bytes a pixel: the program, the reader's and the
# encoder's buffers, libpng's and zlib's state.
PNG_CONSTANT_KIB = 4 * 1024
PNG_LARGE_LOOP = """\
# The library's one slide as a PNG picture: sldtoppm rasters it, pnmtopng writes the PNG.
set -eo pipefail
sldtoppm -lib S0001 "$1" 2>/dev/null | pnmtopng >"$2"
"""


def png_benchmark(options, programs, work_dir):
    """Prints the PNG tables; returns the failures against the targets."""
    if not (shutil.which("sldtoppm") and shutil.which("pnmtopng")):
        install_packages(["netpbm"])
    program = programs["png_program"]
    library, counts = generate_picture_library(programs, work_dir, options.png_slides,
                                               options.picture_slide_size, options.seed)
    names = [f"S{index + 1:04d}" for index in range(counts["slides"])]
    listing = os.path.join(work_dir, "png-listing.txt")
    with open(listing, "w") as out:
        out.write("".join(name + "\n" for name in names))
    loop_script = os.path.join(work_dir, "png-loop.sh")
    with open(loop_script, "w") as out:
        out.write(PICTURE_LOOP)
    large_script = os.path.join(work_dir, "png-large.sh")
    with open(large_script, "w") as out:
        out.write(PNG_LARGE_LOOP)
    png_dir = os.path.join(work_dir, "png-sld2png")
    loop_dir = os.path.join(work_dir, "png-loop")
    os.makedirs(loop_dir, exist_ok=True)
    large_library, _ = generate_picture_library(programs, work_dir, 1, PNG_LARGE_SIZE,
                                                options.seed)
    large = large_library + "(S0001)"
    large_png = os.path.join(work_dir, "png-large-sld2png.png")
    large_loop_png = os.path.join(work_dir, "png-large-loop.png")
    commands = {
        "library": ([program, library, "/D", png_dir],
                    ["bash", loop_script, library, loop_dir, listing]),
        "large": ([program, large, "/O", large_png], ["bash", large_script, large_library, large_loop_png]),
    }
    with open(os.devnull, "wb") as null:
        for ours, theirs in commands.values():
            run(ours, stdout=null)
            run(theirs, stdout=null)
    stem = os.path.splitext(os.path.basename(library))[0]
    for name in names:
        if not os.path.getsize(os.path.join(png_dir, stem, name + ".png")):
            sys.exit(f"run_bench: sld2png drew no {name}")
    log("every slide drawn by sld2png and by the loops")

    cpu = pin_to_processor(options.cpu)
    times = {label: alternating_medians([shlex.join(ours), shlex.join(theirs)], "png-" + label,
                                        work_dir, options.library_rounds, 1, 1)
             for label, (ours, theirs) in commands.items()}
    # Peak memory against the picture's pixels: the example's screen at its
    # size and at 4, 16 and 64 times as many pixels (/S), the large slide.
    house = os.path.join(EXAMPLES_DIR, "house.sld")
    memories = []
    for label, slide, size, pixels in (("house.sld", house, None, 640 * 480),
                                       ("house.sld /S 1280", house, 1280, 1280 * 960),
                                       ("house.sld /S 2560", house, 2560, 2560 * 1920),
                                       ("house.sld /S 5120", house, 5120, 5120 * 3840),
                                       ("1 MB slide", large, None, 640 * 480),
                                       ("1 MB slide /S 5120", large, 5120, 5120 * 3840)):
        out = os.path.join(work_dir, "png-memory.png")
        command = [program, slide, "/O", out] + (["/S", str(size)] if size else [])
        memory = statistics.median(peak_memory_kib(command) for _ in range(3))
        memories.append((label, pixels, memory))

    print(f"\nsld2png against sldtoppm piped into pnmtopng; every run on processor {cpu}; "
          f"medians over {options.library_rounds} rounds, the two alternating\n")
    print("| Slides | sld2png | sldtoppm + pnmtopng | Per slide, sld2png | Speed-up |")
    print("|---|---:|---:|---:|---:|")
    slide_count = {"library": counts["slides"], "large": 1}
    texts = {"library": f"a library of {counts['slides']} drawing-like slides of "
                        f"{options.picture_slide_size:,} bytes ({counts['vectors']:,} vectors)",
             "large": f"one drawing-like slide of {PNG_LARGE_SIZE // 1000000} MB"}
    for label, (ours, theirs) in times.items():
        print(f"| {texts[label]} | {ours * 1000:.1f} ms | {theirs * 1000:.1f} ms "
              f"| {ours * 1000 / slide_count[label]:.2f} ms | {theirs / ours:.1f} |")
    print("\n| Picture | Pixels | Peak RSS | RSS less 4 bytes a pixel |")
    print("|---|---:|---:|---:|")
    for label, pixels, memory in memories:
        print(f"| {label} | {pixels:,} | {memory / 1024:.1f} MiB "
              f"| {(memory - pixels * 4 / 1024) / 1024:.1f} MiB |")
    print("\n| Files | sld2png | pnmtopng | Ratio |")
    print("|---|---:|---:|---:|")
    ours, theirs = folder_size(png_dir, ".png"), folder_size(loop_dir, ".png")
    print(f"| the library's {counts['slides']} pictures | {ours:,} | {theirs:,} "
          f"| {ours / theirs:.2f} |")
    ours, theirs = os.path.getsize(large_png), os.path.getsize(large_loop_png)
    print(f"| the 1 MB slide's picture | {ours:,} | {theirs:,} | {ours / theirs:.2f} |")

    failures = []
    library_time, library_loop = times["library"]
    if library_loop / library_time < PNG_LIBRARY_TARGET:
        failures.append(f"library: speed-up {library_loop / library_time:.1f}")
    large_time, large_loop = times["large"]
    if large_loop / large_time < PNG_LARGE_TARGET:
        failures.append(f"1 MB slide: speed-up {large_loop / large_time:.1f}")
    for label, pixels, memory in memories:
        if memory - pixels * 4 / 1024 > PNG_CONSTANT_KIB:
            failures.append(f"{label}: peak RSS {memory} KiB for {pixels} pixels")
    return failures


def report_targets(failures, outside, within):
    """Prints after a blank line whether the runs kept to their targets: outside and
    the failures, or within; the exit code, 1 for a failure."""
    print()
    if failures:
        print(outside + ": " + "; ".join(failures))
    else:
        print(within)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE_DIR, "build-bench"))
    parser.add_argument("--work-dir", help="where slides and DXF files go "
                        "(default: bench-work in the build directory)")
    parser.add_argument("--part", choices=("all", "small", "large"), default="all",
                        help="small: the example, the small slides and the batches; "
                        "large: the large slides (default: all)")
    parser.add_argument("--sizes", default="1000000,10000000",
                        help="large slide sizes in bytes, comma-separated")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rounds", type=int, default=6,
                        help="hyperfine rounds per large slide, the order alternating")
    parser.add_argument("--small-rounds", type=int, default=10,
                        help="hyperfine rounds per small slide")
    parser.add_argument("--batch-rounds", type=int, default=6,
                        help="hyperfine rounds per batch")
    parser.add_argument("--runs", type=int, default=0,
                        help="runs of each program per round (default: 100 below 20,000 "
                        "bytes, 30 for a larger small slide, 2 for a batch, 5 below "
                        "5,000,000 bytes, else 2)")
    parser.add_argument("--cpu", type=int,
                        help="the processor that every timed run is kept on "
                        "(default: the highest one this process may use)")
    parser.add_argument("--no-trace", action="store_true",
                        help="skip the call-for-call comparison of reads and writes")
    parser.add_argument("--trace-all", action="store_true",
                        help="compare the calls of the large slides too, not only of the "
                        "small slides and the batches")
    parser.add_argument("--micro", action="store_true",
                        help="also build and run the Google Benchmark microbenchmarks")
    parser.add_argument("--library", action="store_true",
                        help="time slb2dxf on a generated library against a loop of dd and "
                        "sld2dxf over its slides, instead of the slide cases")
    parser.add_argument("--pictures", action="store_true",
                        help="time sld2svg on a generated library against a loop of sldtoppm "
                        "and pnmtopng over its slides, instead of the slide cases")
    parser.add_argument("--png", action="store_true",
                        help="time sld2png against sldtoppm and pnmtopng, and its memory")
    parser.add_argument("--png-slides", type=int, default=100,
                        help="slides of the library that --png draws")
    parser.add_argument("--text", action="store_true",
                        help="time sld2txt on a generated slide of 1,000,000 bytes against "
                        "sldtoppm -verbose, instead of the slide cases")
    parser.add_argument("--picture-slide-size", type=int, default=7800,
                        help="bytes per drawing-like slide of --pictures (7,800 give about "
                        "1,600 vectors)")
    parser.add_argument("--library-slides", type=int, default=1000,
                        help="slides in the generated library")
    parser.add_argument("--library-slide-size", type=int, default=7800,
                        help="bytes per slide (7,800 give about 1,500 records)")
    parser.add_argument("--library-rounds", type=int, default=4,
                        help="rounds of one run each, the order alternating")
    parser.add_argument("--builder", action="store_true",
                        help="time sld2slb making a library of generated slide files against "
                        "cat concatenating them, instead of the slide cases")
    parser.add_argument("--builder-slides", type=int, default=1000,
                        help="slide files of the library")
    parser.add_argument("--builder-slide-size", type=int, default=7800,
                        help="bytes per slide file")
    parser.add_argument("--builder-rounds", type=int, default=6,
                        help="rounds, the order alternating")
    parser.add_argument("--builder-runs", type=int, default=10,
                        help="runs of each program per round")
    parser.add_argument("--fills", action="store_true",
                        help="time slb2dxf /F against slb2dxf without it on slides made "
                        "mostly of fills, instead of the slide cases")
    parser.add_argument("--fill-rounds", type=int, default=6,
                        help="rounds per fill case, the order alternating")
    options = parser.parse_args()

    missing = [] if shutil.which("hyperfine") else ["hyperfine"]
    if (not options.no_trace and not options.library and not options.builder and
            not options.fills and not options.pictures and not options.png and
            not options.text and
            not shutil.which("strace")):
        missing.append("strace")
    if options.micro and not package_installed("libbenchmark-dev"):
        missing.append("libbenchmark-dev")
    install_packages(missing)
    programs = build(options.build_dir, options.micro, options.library, options.builder,
                     options.fills, options.pictures, options.png, options.text)
    work_dir = options.work_dir or os.path.join(options.build_dir, "bench-work")
    os.makedirs(work_dir, exist_ok=True)
    if options.png:
        return report_targets(
            png_benchmark(options, programs, work_dir),
            f"Outside the targets (at least {PNG_LIBRARY_TARGET:.0f} times as fast per slide "
            f"of a library, {PNG_LARGE_TARGET:.0f} times on the 1 MB slide, peak RSS the "
            "picture and a constant)",
            f"Within the targets: sld2png at least {PNG_LIBRARY_TARGET:.0f} times as fast as "
            f"the loop per slide, {PNG_LARGE_TARGET:.0f} times as fast on the 1 MB slide, peak "
            "RSS the picture's 4 bytes a pixel and a constant.")
    if options.text:
        return report_targets(
            text_benchmark(options, programs, work_dir),
            f"Outside the target (speed-up at least {TEXT_SPEEDUP_TARGET:.0f})",
            f"Within the target: sld2txt at least {TEXT_SPEEDUP_TARGET:.0f} times as fast as "
            "sldtoppm -verbose.")
    if options.pictures:
        return report_targets(
            picture_benchmark(options, programs, work_dir),
            "Outside the targets (speed-up at least 10, peak RSS growing by no more than the "
            "slides' entries and the fixed buffers)",
            "Within the targets: sld2svg at least 10 times as fast as the loop, peak RSS "
            "growing by no more than the slides' entries and the fixed buffers.")
    if options.builder:
        return report_targets(
            builder_benchmark(options, programs, work_dir),
            f"Outside the targets (at most {BUILDER_RATIO_TARGET} times cat, peak RSS growing "
            "by no more than the directory and the fixed buffers)",
            f"Within the targets: sld2slb at most {BUILDER_RATIO_TARGET} times cat, peak RSS "
            "growing by no more than the directory and the fixed buffers.")
    if options.fills:
        return report_targets(
            fill_benchmark(options, programs, work_dir),
            f"Outside the target (/F at most {FILL_RATIO_TARGET} times the time without it, "
            "outlines drawn)",
            f"Within the target: /F at most {FILL_RATIO_TARGET} times the time without it on "
            "every slide with its outlines drawn.")
    if options.library:
        return report_targets(
            library_benchmark(options, programs, work_dir),
            "Outside the targets (speed-up at least 5, peak RSS growing by no more than the "
            "directory and the fixed buffers)",
            "Within the targets: slb2dxf at least 5 times as fast as the loop, peak RSS "
            "growing by no more than the directory and the fixed buffers.")
    sizes = [int(size) for size in options.sizes.split(",")]

    small = small_cases(programs, work_dir, options.seed) if options.part != "large" else []
    large = large_cases(programs, work_dir, sizes, options.seed) if options.part != "small" else []
    for case in small + large:
        case.make_reference()
        case.check_output()
    log("floor output identical to the converter's")
    if not options.no_trace:
        # The large slides take the same calls as the small ones, only more of
        # them, and tracing them takes minutes.
        for case in small + (large if options.trace_all else []):
            check_calls(case, work_dir)

    cpu = pin_to_processor(options.cpu)
    rows = []
    for case in small + large:
        if isinstance(case, Batch):
            rounds, target, warmup = options.batch_rounds, SMALL_RATIO_TARGET, 1
            runs = options.runs or 2
        elif case in small:
            rounds, target, warmup = options.small_rounds, SMALL_RATIO_TARGET, 3
            runs = options.runs or (100 if case.slide_size < 20000 else 30)
        else:
            rounds, target, warmup = options.rounds, LARGE_RATIO_TARGET, 1
            runs = options.runs or (5 if case.slide_size < 5000000 else 2)
        converter, floor = time_case(case, work_dir, rounds, runs, warmup)
        # For a batch, the largest process of the batch.
        memory = statistics.median(peak_memory_kib(case.converter) for _ in range(5))
        rows.append((case, converter, floor, memory, target))
    print_table(rows, cpu)

    failures = [f"{case.label} {case.form}: ratio {converter / floor:.2f} against {target:.2f}"
                for case, converter, floor, _, target in rows if converter / floor > target]
    for form, _ in FORMS:
        memories = [(case.slide_size, memory) for case, _, _, memory, _ in rows
                    if case.form == form and isinstance(case, Case)]
        smallest, largest = min(memories)[1], max(memories)[1]
        if largest > smallest * (1 + MEMORY_TOLERANCE):
            failures.append(f"{form}: peak RSS {largest} KiB against {smallest} KiB")
    exit_code = report_targets(
        failures,
        f"Outside the targets (ratio at most {SMALL_RATIO_TARGET} for a small slide or a "
        f"batch, {LARGE_RATIO_TARGET} for a large slide; peak RSS within 10 %)",
        "Within the targets: every ratio at most its target, peak RSS of the largest slide "
        "within 10 % of the smallest's.")

    if options.micro:
        print()
        sys.stdout.flush()
        run([programs["micro"]])
    return exit_code


if __name__ == "__main__":
    sys.exit(main())
