#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a new user of the installed programs tries first and must not be
# caught by: the habits of other command lines, quiet logs, library names
# other readers find, galleries of loose slides and monochrome pictures:
# user_traps_test.sh PREFIX SCRATCH
set -euo pipefail
. "$(dirname "$0")/common.sh"
prefix=$1 scratch=$2
bin=$prefix/$SLD2DXF_BINDIR
rm -rf "$scratch" && mkdir -p "$scratch"

# Runs the installed program $1 with the arguments after $2 in the folder $2;
# the console goes to $2/console.txt and the exit code to $status.
run() {
  local program=$1 work=$2
  shift 2
  status=0
  (cd "$work" && "$bin/$program" "$@" >console.txt 2>errors.txt) || status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "$2 ended with $status, not $1: $(cat "$3/console.txt")"
}

# --help, -h and /? show the program's own banner and usage; --version its
# name and version alone; all end with 0 and write nothing.
declare -A banners=(
  [sld2dxf]='AutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125'
  [slb2dxf]='AutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125'
  [sld2slb]='AutoCAD Slide --> AutoCAD Slide Library   (o.o) Marbelo Rev.9125'
  [sld2svg]='AutoCAD Slide --> SVG   (o.o) Marbelo Rev.9125'
  [sld2png]='AutoCAD Slide --> PNG   (o.o) Marbelo Rev.9125'
  [sld2txt]='AutoCAD Slide --> Text   (o.o) Marbelo Rev.9125'
  [txt2sld]='Text --> AutoCAD Slide   (o.o) Marbelo Rev.9125'
  [dxf2sld]='AutoCAD DXF --> AutoCAD Slide   (o.o) Marbelo Rev.9125')
for program in $SLD2DXF_PROGRAMS; do
  work=$scratch/help-$program
  mkdir -p "$work"
  for request in --help -h '/?'; do
    run "$program" "$work" "$request"
    expect_status 0 "$program $request" "$work"
    [ "$(sed -n 2p "$work/console.txt")" = "${banners[$program]}"$'\r' ] ||
      fail "$program $request shows another banner: $(cat "$work/console.txt")"
    grep -q "^Pouziti: $program " "$work/console.txt" ||
      fail "$program $request shows no usage: $(cat "$work/console.txt")"
  done
  run "$program" "$work" --version
  expect_status 0 "$program --version" "$work"
  [ "$(cat "$work/console.txt")" = "$program $SLD2DXF_VERSION"$'\r' ] ||
    fail "$program --version shows: $(cat "$work/console.txt")"
  [ "$(ls "$work")" = "$(printf 'console.txt\nerrors.txt')" ] ||
    fail "$program wrote files for a request: $(ls "$work")"
done

# sld2dxf *.SLD: each slide to its own drawing, none over another's; a
# switch a user expects is no file at the root; /F keeps a slide's fills.
work=$scratch/several
mkdir -p "$work"
for name in CHAIR DESK PIANO SOFA; do write_slide "$work/$name.SLD"; done
printf 'the desk drawing' >"$work/DESK.DXF"
(cd "$work" && "$bin/sld2dxf" *.SLD /A >console.txt 2>errors.txt) && status=0 || status=$?
expect_status 0 "sld2dxf *.SLD" "$work"
for name in CHAIR DESK PIANO SOFA; do check_corner_line "$work/$name.DXF"; done
check_console "$work" 'Zapsano slidu: 4, nezapsano: 0'
# A slide of one fill polygon, a triangle in colour 7: its opening record,
# three vertices, its closing record, then the end record.
printf 'AutoCAD Slide\r\n\032\000\126\002\177\002\337\001\125\163\313\000\000\000\064\022' >"$work/FILL.SLD"
printf '\000\375\000\000\377\377\000\375\000\000\000\000\000\375\177\002\000\000\000\375\000\000\337\001\000\375\000\000\377\377\000\374' >>"$work/FILL.SLD"
run sld2dxf "$work" FILL /F /A
expect_status 0 "sld2dxf FILL /F" "$work"
tr -d '\r' <"$work/FILL.DXF" | grep -x 'SOLID' >/dev/null ||
  fail "sld2dxf /F wrote no SOLID of the fill: $(cat "$work/FILL.DXF")"
check_console "$work" 'Vyplni: 1, SOLIDu: 1, vynechano v barve 0: 0'
run sld2dxf "$work" CHAIR /F /Q
expect_status 0 "sld2dxf CHAIR /F /Q" "$work"
[ ! -e /F.DXF ] && [ ! -e /Q.DXF ] || fail "sld2dxf wrote a file at the root for a switch"
[ "$(head -1 "$work/console.txt")" = "$(printf 'Prevadim Slide CHAIR.SLD do DXF-souboru CHAIR.DXF ... Hotovo.\r')" ] ||
  fail "sld2dxf /Q shows: $(od -c "$work/console.txt" | head)"

# /Q: the report lines alone, no banner, no backspace of a percentage field.
work=$scratch/quiet
mkdir -p "$work"
write_library "$work/plans.slb"
run slb2dxf "$work" plans /Q /A
expect_status 0 "slb2dxf /Q" "$work"
[ "$(cat "$work/console.txt")" = "$(printf 'Prevadim Slide plans.slb(PLAN) do DXF-souboru plans/PLAN.DXF ... Hotovo.\r\nZapsano slidu: 1, nezapsano: 0\r')" ] ||
  fail "slb2dxf /Q shows: $(od -c "$work/console.txt")"
check_corner_line "$work/plans/PLAN.DXF"
run sld2svg "$work" plans.slb /q
expect_status 0 "sld2svg /Q" "$work"
[ "$(head -c 2 "$work/console.txt")" = "Kr" ] || fail "sld2svg /Q shows: $(cat "$work/console.txt")"

# sld2slb stores names in upper case, where other readers look them up; a
# file's name too long for a library is given one with FILE=NAME, and /K
# leaves out, reported, a slide whose name cannot stand.
work=$scratch/names
mkdir -p "$work"
write_slide "$work/velisp__slide_up.sld"
write_slide "$work/a_name_of_more_than_thirty-one_bytes.sld"
write_slide "$work/another_name_of_more_than_thirty-one_bytes.sld"
run sld2slb "$work" icons velisp__slide_up.sld a_name_of_more_than_thirty-one_bytes.sld=short /Q
expect_status 0 "sld2slb" "$work"
run slb2dxf "$work" icons /L /Q
grep -q '^VELISP__SLIDE_UP  ' "$work/console.txt" && grep -q '^SHORT  ' "$work/console.txt" ||
  fail "the library does not hold the names in upper case: $(cat "$work/console.txt")"
if command -v sldtoppm >/dev/null; then
  # The listing is taken whole first: grep -q on a pipe would stop at the
  # name, and sldtoppm's next line would then end it by SIGPIPE.
  listing=$(cd "$work" && sldtoppm -dir icons.SLB 2>&1)
  grep -q '^sldtoppm:   VELISP__SLIDE_UP$' <<<"$listing" ||
    fail "sldtoppm does not list VELISP__SLIDE_UP in the library sld2slb made"
fi
(cd "$work" && ls *.sld | "$bin/sld2slb" all /K >console.txt 2>errors.txt) && status=0 || status=$?
expect_status 1 "sld2slb /K" "$work"
grep -q 'another_name_of_more_than_thirty-one_bytes.sld vynechan: jmeno slidu je delsi nez 31 znaku!' "$work/console.txt" ||
  fail "sld2slb /K does not report the slide it leaves out: $(cat "$work/console.txt")"
run slb2dxf "$work" all /L /Q
grep -q '^VELISP__SLIDE_UP  ' "$work/console.txt" ||
  fail "sld2slb /K left out the slides it could store: $(cat "$work/console.txt")"

# /M: every colour but 0 black on white paper.
work=$scratch/monochrome
mkdir -p "$work"
write_slide "$work/plan.sld"
run sld2svg "$work" plan /M
expect_status 0 "sld2svg /M" "$work"
grep -q '<path stroke="#000" d="M0 479 639 0"/>' "$work/plan.svg" ||
  fail "the monochrome picture does not draw its line black: $(cat "$work/plan.svg")"
echo "the installed programs pass the new user's traps"
