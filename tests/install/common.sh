# SPDX-License-Identifier: MIT
# Shared steps of the install and package tests: a small slide and a library
# of it, the installed layout, runs of the installed programs, a project built
# against the installed package and renderings of the manual pages. The test
# sets in the environment: SLD2DXF_VERSION; SLD2DXF_LICENSE, the licence file;
# SLD2DXF_PROGRAMS and SLD2DXF_MANUAL_PAGES, the family's programs and those
# of them with a manual page, blank-separated; the install dirs
# SLD2DXF_BINDIR, SLD2DXF_LIBDIR, SLD2DXF_INCLUDEDIR, SLD2DXF_MANDIR, SLD2DXF_DATADIR and
# SLD2DXF_DOCDIR, relative to the prefix; SLD2DXF_CMAKE,
# SLD2DXF_CPACK, and the build's SLD2DXF_GENERATOR, SLD2DXF_CXX_COMPILER,
# SLD2DXF_BUILD_TYPE and SLD2DXF_CONSUMER_FLAGS for the consumer project;
# SLD2DXF_PROGRAM_LINKAGE, static or dynamic, as the program is linked.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A slide of a 640 x 480 screen with a 4:3 aspect and one vector from corner
# to corner: bytes 0-15 signature, 16 NUL, 17 type, 18 level, 19-20 HighX 639,
# 21-22 HighY 479, 23-26 aspect 13333333, 27-28 fill word, 29-30 test word;
# then the vector (0, 0)-(639, 479) and the end record.
write_slide() {
  printf 'AutoCAD Slide\r\n\032\000\126\002\177\002\337\001\125\163\313\000\000\000\064\022' >"$1"
  printf '\000\000\000\000\177\002\337\001\000\374' >>"$1"
}

# A slide library of that one slide under the name PLAN: the 32-byte header,
# the entry (name in 32 bytes, address 104 low byte first), the end entry of
# 36 NUL bytes, then the slide at byte 104.
write_library() {
  local slide=$1.slide
  write_slide "$slide"
  printf 'AutoCAD Slide Library 1.0\r\n\032\000\000\000\000' >"$1"
  printf 'PLAN' >>"$1"
  head -c 28 /dev/zero >>"$1"
  printf '\150\000\000\000' >>"$1"
  head -c 36 /dev/zero >>"$1"
  cat "$slide" >>"$1"
  rm "$slide"
}

# The files that an install under prefix $1 must hold.
check_layout() {
  local prefix=$1 file program files=()
  [ -n "$SLD2DXF_PROGRAMS" ] || fail "SLD2DXF_PROGRAMS names no program"
  for program in $SLD2DXF_PROGRAMS; do
    files+=("$SLD2DXF_BINDIR/$program")
  done
  for program in $SLD2DXF_MANUAL_PAGES; do
    files+=("$SLD2DXF_MANDIR/man1/$program.1")
  done
  for file in \
    "${files[@]}" \
    "$SLD2DXF_DOCDIR/copyright" \
    "$SLD2DXF_DATADIR/thumbnailers/sld2png.thumbnailer" \
    "$SLD2DXF_DATADIR/mime/packages/sld2png.xml" \
    "$SLD2DXF_LIBDIR/libsld2dxf_dxf.a" \
    "$SLD2DXF_LIBDIR/libsld2dxf_dxf_file.a" \
    "$SLD2DXF_LIBDIR/libsld2dxf_platform.a" \
    "$SLD2DXF_INCLUDEDIR/sld2dxf/dxf/dxf_writer.h" \
    "$SLD2DXF_INCLUDEDIR/sld2dxf/programs/common/dxf_file.h" \
    "$SLD2DXF_INCLUDEDIR/sld2dxf/platform/process_end.h" \
    "$SLD2DXF_LIBDIR/cmake/sld2dxf/sld2dxfConfig.cmake" \
    "$SLD2DXF_LIBDIR/cmake/sld2dxf/sld2dxfConfigVersion.cmake" \
    "$SLD2DXF_LIBDIR/cmake/sld2dxf/sld2dxfTargets.cmake"; do
    [ -f "$prefix/$file" ] || fail "$prefix/$file is missing"
  done
  local installed
  installed=$(cd "$prefix/$SLD2DXF_BINDIR" && ls | sort | xargs)
  [ "$installed" = "$(printf '%s\n' $SLD2DXF_PROGRAMS | sort | xargs)" ] ||
    fail "$prefix/$SLD2DXF_BINDIR holds $installed, not the programs $SLD2DXF_PROGRAMS"
  for program in $SLD2DXF_PROGRAMS; do
    [ -x "$prefix/$SLD2DXF_BINDIR/$program" ] || fail "the installed $program is not executable"
  done
  cmp -s "$SLD2DXF_LICENSE" "$prefix/$SLD2DXF_DOCDIR/copyright" ||
    fail "$prefix/$SLD2DXF_DOCDIR/copyright is not the licence"
}

# The ASCII drawing of the small slide: its one LINE from corner to corner.
kCornerLine=' 0 LINE  8 0  62 7  10 0.000000  20 0.000000  11 1.000000  21 0.750000  0 ENDSEC'

# Runs the program $1 with the arguments after $2 in the directory $2 and
# checks that it ends with exit code 0; the console goes to $2/console.txt.
run_converting() {
  local program=$1 work=$2 status=0
  shift 2
  (cd "$work" && "$program" "$@" >console.txt 2>errors.txt) || status=$?
  [ "$status" -eq 0 ] || fail "$program ended with exit code $status: $(cat "$work/console.txt" "$work/errors.txt")"
}

# Checks that the console of the run in $1 shows the line $2 (a grep pattern).
check_console() {
  grep -q -- "$2" "$1/console.txt" || fail "the console lacks \"$2\": $(cat "$1/console.txt")"
}

# Checks that the ASCII drawing $1 holds the small slide's LINE.
check_corner_line() {
  [ -f "$1" ] || fail "no $1 was written"
  tr -d '\r' <"$1" | tr '\n' ' ' | grep -q -- "$kCornerLine" ||
    fail "$1 lacks the corner-to-corner LINE: $(cat "$1")"
}

# Converts the small slide to ASCII with the program $1 in the fresh
# directory $2 and checks the console, the exit code and the drawing.
check_program() {
  local program=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  write_slide "$work/plan.sld"
  run_converting "$program" "$work" plan /A
  check_console "$work" 'Prevadim Slide plan.sld do DXF-souboru plan.DXF \.\.\..*100% Hotovo\.'
  check_corner_line "$work/plan.DXF"
}

# Converts the slide of the small library to ASCII with the library program
# $1 in the fresh directory $2 and checks the console, the exit code and the
# drawing in the folder beside the library.
check_library_program() {
  local program=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  write_library "$work/plans.slb"
  run_converting "$program" "$work" plans /A
  check_console "$work" 'Prevadim Slide plans.slb(PLAN) do DXF-souboru plans/PLAN.DXF \.\.\..*100% Hotovo\.'
  check_console "$work" 'Zapsano slidu: 1, nezapsano: 0'
  check_corner_line "$work/plans/PLAN.DXF"
}

# Makes a library of the small slide with the library builder $1 in the fresh
# directory $2 and checks the console, the exit code and that it is the small
# library byte for byte.
check_builder_program() {
  local program=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  write_slide "$work/PLAN.sld"
  write_library "$work/expected.slb"
  run_converting "$program" "$work" plans PLAN.sld
  check_console "$work" 'Pridavam Slide PLAN.sld do plans.SLB(PLAN) \.\.\. Hotovo\.'
  check_console "$work" 'V knihovne slidu: 1, pridano: 1, nahrazeno: 0, smazano: 0'
  cmp -s "$work/expected.slb" "$work/plans.SLB" ||
    fail "the library made differs from the small library: $(od -c "$work/plans.SLB" | head -20)"
}

# Makes the slide of a drawing of one line with the drawing program $1 in the
# fresh directory $2, and reads it back with the converter $3.
check_drawing_program() {
  local program=$1 work=$2 converter=$3
  rm -rf "$work" && mkdir -p "$work"
  printf '0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n62\r\n7\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n0.75\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n' >"$work/plan.dxf"
  run_converting "$program" "$work" plan /S 640x480 /V 0,0,1,0.75
  check_console "$work" 'Prevadim vykres plan.dxf do souboru plan.SLD \.\.\. Hotovo\.'
  run_converting "$converter" "$work" plan.SLD /A
  check_corner_line "$work/plan.DXF"
}

# Draws the small slide and the small library with the picture program $1 in
# the fresh directory $2, with the gallery, and checks the console, the exit
# code and what the files hold.
check_picture_program() {
  local program=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  write_slide "$work/plan.sld"
  write_library "$work/plans.slb"
  run_converting "$program" "$work" plan plans /H
  check_console "$work" 'Kreslim Slide plan.sld do souboru plan.svg \.\.\. Hotovo\.'
  check_console "$work" 'Kreslim Slide plans.slb(PLAN) do souboru plans/PLAN.svg \.\.\. Hotovo\.'
  check_console "$work" 'Nakresleno slidu: 2, nenakresleno: 0'
  local picture
  for picture in "$work/plan.svg" "$work/plans/PLAN.svg"; do
    # The corner-to-corner vector, y downwards in the picture.
    grep -q '<path stroke="#fff" d="M0 479 639 0"/>' "$picture" ||
      fail "$picture lacks the corner-to-corner line: $(cat "$picture")"
  done
  grep -q '<img src="plans/PLAN.svg"' "$work/index.html" ||
    fail "the gallery lacks the library's picture: $(cat "$work/index.html")"
}

# Draws the small slide and the small library's slide with the PNG program
# $1 in the fresh directory $2, one as an icon, and checks the console, the
# exit code and the pictures' sizes.
check_png_program() {
  local program=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  write_slide "$work/plan.sld"
  write_library "$work/plans.slb"
  run_converting "$program" "$work" plan 'plans.slb(plan)' /S 48
  check_console "$work" 'Kreslim Slide plan.sld do souboru plan.png \.\.\. Hotovo\.'
  check_console "$work" 'Kreslim Slide plans.slb(PLAN) do souboru plans/PLAN.png \.\.\. Hotovo\.'
  check_png_size "$work/plan.png" 48 36
  check_png_size "$work/plans/PLAN.png" 48 36
}

# Checks that $1 is a PNG file of $2 x $3 pixels, by its signature and header.
check_png_size() {
  [ -f "$1" ] || fail "no $1 was written"
  local header
  header=$(head -c 24 "$1" | od -An -tx1 | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$1 is not a PNG file: $header"
  [ "$((16#${header:32:8})) x $((16#${header:40:8}))" = "$2 x $3" ] ||
    fail "$1 is $((16#${header:32:8})) x $((16#${header:40:8})) pixels, not $2 x $3"
}

# The install under prefix $1 as a desktop meets it, in the scratch directory
# $2: the MIME database made from its types, which tell a slide and a library
# by their names in either case and by their first bytes; and the
# thumbnailer's Exec line run with its placeholders filled, as a file manager
# runs it, for a slide and for a library (its first slide).
check_desktop() {
  local prefix=$1 scratch=$2 share=$1/$SLD2DXF_DATADIR
  rm -rf "$scratch" && mkdir -p "$scratch/home" "$scratch/files"
  update-mime-database "$share/mime" >"$scratch/update.log" 2>&1 ||
    fail "update-mime-database failed: $(cat "$scratch/update.log")"
  write_slide "$scratch/files/plan.sld"
  cp "$scratch/files/plan.sld" "$scratch/files/PLAN.SLD"
  cp "$scratch/files/plan.sld" "$scratch/files/plan"
  write_library "$scratch/files/plans.slb"
  cp "$scratch/files/plans.slb" "$scratch/files/plans"
  local file type expected
  for file in plan.sld PLAN.SLD plan plans.slb plans; do
    case $file in plans*) expected=application/x-autocad-slide-library ;; *) expected=image/vnd.sld ;; esac
    type=$(cd "$scratch/files" && env -u XDG_CURRENT_DESKTOP XDG_DATA_DIRS="$share" \
      XDG_DATA_HOME="$scratch/home" xdg-mime query filetype "$file" 2>/dev/null)
    [ "$type" = "$expected" ] || fail "xdg-mime gives $file the type '$type', not $expected"
  done
  local entry=$share/thumbnailers/sld2png.thumbnailer exec
  grep -qx 'MimeType=image/vnd.sld;application/x-autocad-slide-library;' "$entry" ||
    fail "the thumbnailer does not name both types: $(cat "$entry")"
  exec=$(sed -n 's/^Exec=//p' "$entry")
  for file in plan.sld plans.slb; do
    local command=${exec//%s/128}
    command=${command//%o/$scratch/$file.png}
    command=${command//%i/$scratch/files/$file}
    (cd "$scratch/home" && PATH="$prefix/$SLD2DXF_BINDIR:$PATH" $command >"$scratch/$file.log" 2>&1) ||
      fail "the thumbnailer's $command failed: $(cat "$scratch/$file.log")"
    check_png_size "$scratch/$file.png" 128 96
  done
}

# A static program $1 names no shared library to load; a dynamic one does.
check_linkage() {
  local needed
  needed=$(LC_ALL=C readelf --dynamic "$1" | grep -c '(NEEDED)' || true)
  if [ "$SLD2DXF_PROGRAM_LINKAGE" = static ]; then
    [ "$needed" -eq 0 ] || fail "the static program $1 needs $needed shared libraries"
  else
    [ "$needed" -gt 0 ] || fail "the dynamic program $1 needs no shared library"
  fi
}

# Checks the install under prefix $1: its files, and the programs run in
# scratch directories beside $2 and linked as the build links them.
check_installed() {
  local prefix=$1 scratch=$2 program
  check_layout "$prefix"
  check_program "$prefix/$SLD2DXF_BINDIR/sld2dxf" "$scratch.run"
  check_library_program "$prefix/$SLD2DXF_BINDIR/slb2dxf" "$scratch.library-run"
  check_builder_program "$prefix/$SLD2DXF_BINDIR/sld2slb" "$scratch.builder-run"
  check_picture_program "$prefix/$SLD2DXF_BINDIR/sld2svg" "$scratch.picture-run"
  check_png_program "$prefix/$SLD2DXF_BINDIR/sld2png" "$scratch.png-run"
  check_desktop "$prefix" "$scratch.desktop"
  check_drawing_program "$prefix/$SLD2DXF_BINDIR/dxf2sld" "$scratch.drawing-run" \
    "$prefix/$SLD2DXF_BINDIR/sld2dxf"
  for program in $SLD2DXF_PROGRAMS; do
    check_linkage "$prefix/$SLD2DXF_BINDIR/$program"
  done
}

# Builds the consumer project against the package installed under prefix $1
# in the fresh directory $2, runs it and checks the drawing byte for byte.
check_consumer() {
  local prefix=$1 scratch=$2 status
  local source_dir consumer
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/consumer" && pwd)
  rm -rf "$scratch" && mkdir -p "$scratch"
  "$SLD2DXF_CMAKE" -S "$source_dir" -B "$scratch/build" -G "$SLD2DXF_GENERATOR" \
    -DCMAKE_CXX_COMPILER="$SLD2DXF_CXX_COMPILER" -DCMAKE_BUILD_TYPE="$SLD2DXF_BUILD_TYPE" \
    -DCMAKE_CXX_FLAGS="$SLD2DXF_CONSUMER_FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$SLD2DXF_CONSUMER_FLAGS" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$scratch/configure.log" 2>&1 ||
    fail "the consumer does not configure: $(cat "$scratch/configure.log")"
  grep -qx "sld2dxf_DIR:PATH=$prefix/$SLD2DXF_LIBDIR/cmake/sld2dxf" "$scratch/build/CMakeCache.txt" ||
    fail "the consumer found a package other than the one in $prefix: $(grep sld2dxf_DIR "$scratch/build/CMakeCache.txt")"
  "$SLD2DXF_CMAKE" --build "$scratch/build" >"$scratch/build.log" 2>&1 ||
    fail "the consumer does not build: $(cat "$scratch/build.log")"

  consumer=$scratch/build/draw_line
  status=0
  "$consumer" "$scratch/line.dxf" >"$scratch/console.txt" || status=$?
  [ "$status" -eq 0 ] || fail "the consumer ended with exit code $status: $(cat "$scratch/console.txt")"
  # One line in colour 7 from (0, 0) to (1, 0.5), as ASCII DXF.
  printf '%s\r\n' ' 999' 'Generated by Pelkan (o.o)' ' 0' SECTION ' 2' ENTITIES \
    ' 0' LINE ' 8' 0 ' 62' 7 ' 10' 0.000000 ' 20' 0.000000 ' 11' 1.000000 ' 21' 0.500000 \
    ' 0' ENDSEC ' 0' EOF >"$scratch/expected.dxf"
  cmp "$scratch/expected.dxf" "$scratch/line.dxf" ||
    fail "the consumer's drawing differs from the expected 24 lines: $(od -c "$scratch/line.dxf" | head -20)"

  # A file that cannot be created ends through the consumer's own process-end
  # handler, which adds 100 to the writer's exit code 81.
  status=0
  "$consumer" --own-end "$scratch/missing/line.dxf" >"$scratch/console.txt" || status=$?
  [ "$status" -eq 181 ] || fail "an uncreatable file ended with exit code $status, not 181"
  grep -qF "DXFerror/0: Soubor $scratch/missing/line.dxf nelze otevrit! @" "$scratch/console.txt" ||
    fail "no create report: $(cat "$scratch/console.txt")"

  # Under a file-size limit of 0 the drawing's first 128-byte block, complete
  # at its 18th line, cannot be written: the writer reports that (EFBIG is 27)
  # and ends with 82 instead of the process being killed by SIGXFSZ. The
  # console is a pipe, which the limit does not reach.
  status=0
  (ulimit -f 0 && exec "$consumer" "$scratch/limited.dxf") | cat >"$scratch/console.txt" ||
    status=$?
  [ "$status" -eq 82 ] ||
    fail "under a file-size limit the consumer ended with exit code $status, not 82: $(cat "$scratch/console.txt")"
  printf '\r\n\aDXFerror/18: Chyba pri zapisu do DXF souboru! @27\r\n\r\n' >"$scratch/expected.txt"
  cmp -s "$scratch/expected.txt" "$scratch/console.txt" ||
    fail "under a file-size limit the report differs: $(od -c "$scratch/console.txt")"
  [ -f "$scratch/limited.dxf" ] && [ ! -s "$scratch/limited.dxf" ] ||
    fail "under a file-size limit of 0 the DXF file is not there and empty"
}

# Renders the manual page $1 into $2.txt as a reader would, with the reader's
# own man when it is there, groff or nroff otherwise; no warning is allowed.
render_man_page() {
  local page=$1 rendered=$2.txt warnings=$2.warnings
  [ -f "$page" ] || fail "$page is missing"
  # Rendered for a UTF-8 terminal, where groff may show an unescaped "-" as a
  # hyphen: the texts below must still read as the program writes them.
  # Warnings "w" are all of groff's, undefined macros included.
  if command -v man >/dev/null; then
    LC_ALL=C.UTF-8 MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man --warnings=w -l "$page" \
      >"$rendered" 2>"$warnings" || fail "man -l $page failed: $(cat "$warnings")"
  elif command -v groff >/dev/null; then
    LC_ALL=C.UTF-8 groff -t -man -Tutf8 -ww "$page" >"$rendered" 2>"$warnings" ||
      fail "groff failed: $(cat "$warnings")"
  elif command -v nroff >/dev/null; then
    LC_ALL=C.UTF-8 nroff -t -man -ww "$page" >"$rendered" 2>"$warnings" ||
      fail "nroff failed: $(cat "$warnings")"
  else
    fail "neither man nor groff nor nroff is installed to render $page"
  fi
  [ ! -s "$warnings" ] || fail "the page renders with warnings: $(cat "$warnings")"
  # Bold and underline as overstrikes or terminal escapes are not part of the text.
  sed -i -e 's/.\x08//g' -e 's/\x1b\[[0-9;]*m//g' "$rendered"
}

# Checks that the rendered page $1 shows every text of the array named $2 and
# has every section of the array named $3.
check_rendered_page() {
  local rendered=$1 expected
  local -n texts=$2 sections=$3
  for expected in "${texts[@]}"; do
    grep -qF -- "$expected" "$rendered" || fail "the rendered page lacks \"$expected\""
  done
  for expected in "${sections[@]}"; do
    grep -qx -- "$expected" "$rendered" || fail "the rendered page has no section $expected"
  done
}

# Checks that the SEE ALSO section of the rendered page $1, of the program
# $2, names every other program of the family that has a page.
check_family_named() {
  local rendered=$1 program=$2 other see_also
  see_also=$(awk '/^SEE ALSO$/ { section = 1; next } section && /^[^ ]/ { exit }
    section { print }' "$rendered" | xargs)
  for other in $SLD2DXF_MANUAL_PAGES; do
    [ "$other" = "$program" ] && continue
    [[ " $see_also" == *" $other(1)"* ]] ||
      fail "the page of $program does not name $other(1) under SEE ALSO: '$see_also'"
  done
}

# Renders every manual page installed under the root $1 into the scratch
# directory $2 and checks what it shows: each has the sections every page
# has and names the family, and a program that has its own check below
# passes it too.
check_man_pages() {
  local root=$1 scratch=$2 program page_texts
  local page_sections=(NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' 'SEE ALSO')
  for program in $SLD2DXF_MANUAL_PAGES; do
    local page=$root/$SLD2DXF_MANDIR/man1/$program.1 rendered=$scratch/$program.1
    render_man_page "$page" "$rendered"
    page_texts=("${program^^}(1)" "sld2dxf $SLD2DXF_VERSION")
    check_rendered_page "$rendered.txt" page_texts page_sections
    check_family_named "$rendered.txt" "$program"
    if declare -F "check_${program}_man_page" >/dev/null; then
      "check_${program}_man_page" "$rendered.txt"
    fi
  done
}

# Checks what the manual page of sld2dxf shows, rendered into the text file $1.
check_sld2dxf_man_page() {
  local page_texts=(
    'sld2dxf - convert an AutoCAD slide into a DXF drawing'
    'sld2dxf [slide [dxf|/A|/F|/Q] [/A] [/F] [/Q]]'
    'AutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125'
    'Prevadim Slide PLAN.SLD do DXF-souboru PLAN.DXF ... 100% Hotovo.'
    'DXFerror/N: Chyba pri zapisu do DXF souboru! @E'
    'SlideName:')
  local page_sections=(NAME SYNOPSIS DESCRIPTION ARGUMENTS 'DERIVED NAMES' 'CONSOLE OUTPUT'
    'EXIT STATUS' FILES EXAMPLES NOTES)
  check_rendered_page "$1" page_texts page_sections
}

# Checks what the manual page of slb2dxf shows, rendered into the text file $1.
check_slb2dxf_man_page() {
  local page_texts=(
    'slb2dxf - list, extract or convert the slides of a slide library'
    '[name ...] [/A] [/F] [/L] [/Q] [/S] [/D dir]'
    'AutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125'
    'Prevadim Slide symbols.slb(D90) do DXF-souboru symbols/D90.DXF ... 100% Hotovo.'
    'Knihovna LIBRARY: polozky N a M maji stejnou adresu!'
    'Slide LIB(NAME) vynechan: jmeno nelze pouzit jako jmeno souboru!'
    'DXFerror/N: Chyba pri zapisu do DXF souboru! @E'
    'Vyplni: 12, SOLIDu: 17, vynechano v barve 0: 1')
  local page_sections=(NAME SYNOPSIS DESCRIPTION ARGUMENTS FILLS NAMES 'CONSOLE OUTPUT' 'EXIT STATUS'
    FILES EXAMPLES 'SEE ALSO')
  check_rendered_page "$1" page_texts page_sections
}

# Checks what the manual page of sld2slb shows, rendered into the text file $1.
check_sld2slb_man_page() {
  local page_texts=(
    'sld2slb - make a slide library, or add, replace and delete its slides'
    '[/X name ...] [/N] [/K] [/Q]'
    'AutoCAD Slide --> AutoCAD Slide Library   (o.o) Marbelo Rev.9125'
    'Pridavam Slide ARROW.SLD do SYMBOLS.SLB(ARROW) ... Hotovo.'
    'V knihovne slidu: 4, pridano: 1, nahrazeno: 1, smazano: 1'
    'sld2slb KNIHOVNA [SLIDE[=JMENO] ...] [/X JMENO ...]'
    'Chyba pri zapisu do souboru LIBRARY! @E')
  local page_sections=(NAME SYNOPSIS DESCRIPTION ARGUMENTS NAMES 'CONSOLE OUTPUT' 'EXIT STATUS'
    FILES EXAMPLES 'SEE ALSO')
  check_rendered_page "$1" page_texts page_sections
}

# Checks what the manual page of dxf2sld shows, rendered into the text file $1.
check_dxf2sld_man_page() {
  local page_texts=(
    'dxf2sld - make AutoCAD slides of DXF drawings'
    'dxf2sld drawing [drawing ...] [/D dir] [/S widthxheight]'
    'AutoCAD DXF --> AutoCAD Slide   (o.o) Marbelo Rev.9125'
    'Prevadim vykres PLAN.DXF do souboru PLAN.SLD ... Hotovo.'
    'Prevedeno vykresu: 2, neprevedeno: 0'
    'Blok NAME vklada sam sebe!')
  local page_sections=(NAME SYNOPSIS DESCRIPTION ARGUMENTS 'DERIVED NAMES' 'CONSOLE OUTPUT'
    'EXIT STATUS' FILES EXAMPLES NOTES 'SEE ALSO')
  check_rendered_page "$1" page_texts page_sections
}

# Checks what the manual page of sld2svg shows, rendered into the text file $1.
check_sld2svg_man_page() {
  local page_texts=(
    'sld2svg - draw AutoCAD slides and slide libraries as SVG pictures'
    'sld2svg name [name ...] [/D dir] [/H] [/W] [/M] [/Q]'
    'AutoCAD Slide --> SVG   (o.o) Marbelo Rev.9125'
    'Kreslim Slide DOOR.SLB(D90) do souboru DOOR/D90.svg ... Hotovo.'
    'Nakresleno slidu: 2, nenakresleno: 0'
    'Slide SLIDE vynechan: jmeno nelze pouzit jako jmeno souboru!'
    'Chyba pri zapisu do souboru PATH! @E')
  local page_sections=(NAME SYNOPSIS DESCRIPTION ARGUMENTS 'DERIVED NAMES' 'THE GALLERY'
    'CONSOLE OUTPUT' 'EXIT STATUS' FILES EXAMPLES 'SEE ALSO')
  check_rendered_page "$1" page_texts page_sections
}

# Checks what the manual page of sld2txt shows, rendered into the text file $1.
check_sld2txt_man_page() {
  local page_texts=(
    'sld2txt - show the records of AutoCAD slides and libraries as text'
    'sld2txt name [name ...] [/D dir]'
    'AutoCAD Slide --> Text   (o.o) Marbelo Rev.9125'
    'git config diff.slide.textconv sld2txt'
    'vector 320 60 320 420'
    'Vypsano souboru: 1, poskozenych: 0, nevypsano: 0')
  local page_sections=(NAME SYNOPSIS DESCRIPTION ARGUMENTS 'THE TEXT' 'DIFF DRIVER'
    'CONSOLE OUTPUT' 'EXIT STATUS' EXAMPLES 'SEE ALSO')
  check_rendered_page "$1" page_texts page_sections
}

# Checks what the manual page of txt2sld shows, rendered into the text file $1.
check_txt2sld_man_page() {
  local page_texts=(
    'txt2sld - make AutoCAD slides and slide libraries from their text'
    'txt2sld text [text ...] [/D dir]'
    'Text --> AutoCAD Slide   (o.o) Marbelo Rev.9125'
    'Soubor NAME, radek N: reason!'
    'hodnota mimo rozsah')
  local page_sections=(NAME SYNOPSIS DESCRIPTION ARGUMENTS 'CONSOLE OUTPUT' 'EXIT STATUS'
    EXAMPLES 'SEE ALSO')
  check_rendered_page "$1" page_texts page_sections
}
