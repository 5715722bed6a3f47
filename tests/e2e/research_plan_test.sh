#!/usr/bin/env bash
# The research plan on the real program: the blank worksheet to a file, the
# printer and a PDF (against its golden text); the worksheets of a set of
# ancestors; the ends of one line as text, TSV and a RIN list; --missing of
# one parish; and the private export, which Gramps reads without an error.
#   bash research_plan_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"

# The blank worksheet: the file's bytes as the golden file; the printer's
# text is the file's with the margins; the PDF holds that text.
run --worksheet --blank "$sample" >"$work/blank.txt"
[ "$status" -eq 0 ] || fail "--blank: exit status $status"
cmp -s "$work/blank.txt" "$golden/blank_file.txt" || fail "--blank: not the golden file"
run --worksheet --blank "$sample" 3
[ "$status" -eq 2 ] && grep -q "the blank worksheet alone, for no RIN" "$work/err" ||
  fail "--blank with a RIN: $status $(cat "$work/err")"
run --worksheet --blank --printer "$sample" >"$work/blank.prn"
[ "$(tr -cd '\f' <"$work/blank.prn" | wc -c)" -eq 1 ] || fail "--blank --printer: not one page"
squeeze() { tr -d '\r\f\017\022' | sed 's/  */ /g; s/^ //; s/ $//' | grep -v '^$'; }
[ "$(squeeze <"$work/blank.prn")" = "$(squeeze <"$work/blank.txt")" ] ||
  fail "--blank --printer: another text than the file's"
if command -v pdftotext >/dev/null; then
  run --worksheet --blank --pdf --output "$work/blank.pdf" "$sample"
  [ "$status" -eq 0 ] || fail "--blank --pdf: exit status $status"
  pdftotext -layout "$work/blank.pdf" - | squeeze >"$work/blank.pdf.txt"
  cmp -s "$work/blank.pdf.txt" "$golden/blank_pdf.txt" ||
    fail "--blank --pdf: $(diff "$work/blank.pdf.txt" "$golden/blank_pdf.txt" | head -5)"
fi

# Harold's parents and grandparents: the worksheets of the set are those
# of its RINs, Harold first, generation by generation.
run --worksheet --ancestors 17:2 "$sample" >"$work/set.txt"
[ "$status" -eq 0 ] || fail "--ancestors: exit status $status"
run --worksheet "$sample" 17 7 16 1 6 29 30 >"$work/rins.txt"
cmp -s "$work/set.txt" "$work/rins.txt" || fail "--ancestors 17:2: not the worksheets of 17 7 16 1 6 29 30"
if command -v pdfinfo >/dev/null; then
  run --worksheet --pdf --ancestors 17:1 --output "$work/set.pdf" "$sample"
  run --worksheet --printer "$sample" 17 7 16 >"$work/set.prn"
  [ "$(pdfinfo "$work/set.pdf" | sed -n 's/^Pages: *//p')" = "$(tr -cd '\f' <"$work/set.prn" | wc -c)" ] ||
    fail "--pdf --ancestors 17:1: not the pages of RINs 17 7 16"
fi
run --worksheet --ancestors 999 "$sample"
[ "$status" -eq 2 ] && grep -q "^brisvane: RIN 999: deleted or not in the database; no set of it$" "$work/err" ||
  fail "--ancestors 999: $status $(cat "$work/err")"
run --worksheet --descendants 5:x "$sample"
[ "$status" -eq 2 ] && grep -q "descendants takes RIN or RIN:GENERATIONS, not 5:x" "$work/err" ||
  fail "--descendants 5:x: $status $(cat "$work/err")"

# The ends of Harold's lines.
run --end-of-line 17 --rin-list-out "$work/ends.rin" "$sample" >"$work/ends.txt"
[ "$status" -eq 0 ] || fail "--end-of-line: exit status $status"
[ "$(sed -n 1p "$work/ends.txt")" = "5  generation 3  RIN 6  Léonie Mathilde FAURÉ: no parents; line 6 < 7 < 17" ] ||
  fail "--end-of-line: $(sed -n 1p "$work/ends.txt")"
[ "$(tr -d '\r' <"$work/ends.rin" | tr '\n' ' ')" = "6 29 30 2 3 " ] ||
  fail "--end-of-line --rin-list-out: $(tr -d '\r' <"$work/ends.rin" | tr '\n' ' ')"
run --end-of-line 17 --format tsv "$sample" >"$work/ends.tsv"
[ "$(sed -n 5p "$work/ends.tsv")" = "$(printf '8\t4\t2\tJakob BRÄNDLI\tno parents\t2 1 7 17')" ] ||
  fail "--end-of-line --format tsv: $(sed -n 5p "$work/ends.tsv")"
run --end-of-line 0 "$sample"
[ "$status" -eq 2 ] || fail "--end-of-line 0: exit status $status"

# One parish: every row has a gap there (Heinrich's death most likely,
# where he was born).
run --missing --place thalwil --format tsv "$sample" >"$work/thalwil.tsv"
[ "$status" -eq 0 ] || fail "--missing --place: exit status $status"
[ "$(sed 1d "$work/thalwil.tsv" | cut -f1 | tr '\n' ' ')" = "5 2 4 1 " ] ||
  fail "--missing --place thalwil: $(sed 1d "$work/thalwil.tsv" | cut -f1 | tr '\n' ' ')"

# Shared with others: the living as "Living", read by Gramps without an
# error.
run --gedcom --private-living --output "$work/shared.ged" "$sample"
[ "$status" -eq 0 ] || fail "--gedcom --private-living: exit status $status"
[ "$(grep -c '^1 NAME Living' "$work/shared.ged")" -gt 0 ] || fail "--private-living: nobody is Living"
if command -v gramps >/dev/null; then
  mkdir "$work/home"
  HOME="$work/home" timeout 100 gramps -y -C shared -i "$work/shared.ged" >"$work/gramps.txt" 2>&1
  grep -q "GEDCOM import report: No errors detected" "$work/gramps.txt" ||
    fail "Gramps on the private export: $(grep -i -A3 'error\|warning' "$work/gramps.txt" | head -5)"
fi

finish research_plan_test
