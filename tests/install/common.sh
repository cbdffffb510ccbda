# Shared steps of the install and package tests: a small slide, the installed
# layout, a run of the installed program and a rendering of its manual page.
# The caller sets SLD2DXF_VERSION and the relative install dirs (SLD2DXF_BINDIR,
# SLD2DXF_LIBDIR, SLD2DXF_INCLUDEDIR, SLD2DXF_MANDIR) in the environment.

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

# The files that an install under prefix $1 must hold.
check_layout() {
  local prefix=$1 file
  for file in \
    "$SLD2DXF_BINDIR/sld2dxf" \
    "$SLD2DXF_MANDIR/man1/sld2dxf.1" \
    "$SLD2DXF_LIBDIR/libsld2dxf_dxf.a" \
    "$SLD2DXF_LIBDIR/libsld2dxf_platform.a" \
    "$SLD2DXF_INCLUDEDIR/sld2dxf/dxf/dxf_writer.h" \
    "$SLD2DXF_INCLUDEDIR/sld2dxf/platform/process_end.h" \
    "$SLD2DXF_LIBDIR/cmake/sld2dxf/sld2dxfConfig.cmake" \
    "$SLD2DXF_LIBDIR/cmake/sld2dxf/sld2dxfConfigVersion.cmake" \
    "$SLD2DXF_LIBDIR/cmake/sld2dxf/sld2dxfTargets.cmake"; do
    [ -f "$prefix/$file" ] || fail "$prefix/$file is missing"
  done
  [ -x "$prefix/$SLD2DXF_BINDIR/sld2dxf" ] || fail "the installed program is not executable"
}

# Converts the small slide to ASCII with the program $1 in the fresh
# directory $2 and checks the console, the exit code and the drawing.
check_program() {
  local program=$1 work=$2 status=0
  rm -rf "$work" && mkdir -p "$work"
  write_slide "$work/plan.sld"
  (cd "$work" && "$program" plan /A >console.txt 2>errors.txt) || status=$?
  [ "$status" -eq 0 ] || fail "$program ended with exit code $status: $(cat "$work/console.txt" "$work/errors.txt")"
  grep -q 'Prevadim Slide plan.sld do DXF-souboru plan.DXF \.\.\..*100% Hotovo\.' "$work/console.txt" ||
    fail "the console did not end with \" Hotovo.\": $(cat "$work/console.txt")"
  [ -f "$work/plan.DXF" ] || fail "no plan.DXF was written"
  tr -d '\r' <"$work/plan.DXF" | tr '\n' ' ' |
    grep -q ' 0 LINE  8 0  62 7  10 0.000000  20 0.000000  11 1.000000  21 0.750000  0 ENDSEC' ||
    fail "plan.DXF lacks the corner-to-corner LINE: $(cat "$work/plan.DXF")"
}

# Renders the manual page $1 as a reader would and checks what it shows: the
# reader's own man when it is there, groff or nroff otherwise.
check_man_page() {
  local page=$1 rendered=$2.txt warnings=$2.warnings
  [ -f "$page" ] || fail "$page is missing"
  if command -v man >/dev/null; then
    MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man --warnings=all -l "$page" >"$rendered" 2>"$warnings" ||
      fail "man -l $page failed: $(cat "$warnings")"
  elif command -v groff >/dev/null; then
    groff -t -man -Tutf8 -wall "$page" >"$rendered" 2>"$warnings" || fail "groff failed: $(cat "$warnings")"
  elif command -v nroff >/dev/null; then
    nroff -t -man -wall "$page" >"$rendered" 2>"$warnings" || fail "nroff failed: $(cat "$warnings")"
  else
    fail "neither man nor groff nor nroff is installed to render $page"
  fi
  [ ! -s "$warnings" ] || fail "the page renders with warnings: $(cat "$warnings")"
  # Bold and underline as overstrikes or terminal escapes are not part of the text.
  sed -i -e 's/.\x08//g' -e 's/\x1b\[[0-9;]*m//g' "$rendered"

  local expected
  for expected in \
    'SLD2DXF(1)' \
    "sld2dxf $SLD2DXF_VERSION" \
    'sld2dxf - convert an AutoCAD slide into a DXF drawing' \
    'sld2dxf [slide [dxf|/A] [/A]]' \
    'AutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125' \
    'Prevadim Slide PLAN.SLD do DXF-souboru PLAN.DXF ... 100% Hotovo.' \
    'DXFerror/N: Chyba pri zapisu do DXF souboru! @E' \
    'SlideName:'; do
    grep -qF -- "$expected" "$rendered" || fail "the rendered page lacks \"$expected\""
  done
  for expected in NAME SYNOPSIS DESCRIPTION ARGUMENTS 'DERIVED NAMES' 'CONSOLE OUTPUT' \
    'EXIT STATUS' FILES EXAMPLES NOTES; do
    grep -qx -- "$expected" "$rendered" || fail "the rendered page has no section $expected"
  done
}
