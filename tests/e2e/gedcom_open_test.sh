#!/usr/bin/env bash
# A GEDCOM file named where a database directory is taken, on the real
# program without a terminal: the worksheets of the sample's export are the
# sample's; KELDOR.CFG beside the file is read; the file is refused as an
# output and never written; damage is reported with its line; a file that
# is no GEDCOM gives exit status 2.
#   bash gedcom_open_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"
mkdir "$work/ged"
run --gedcom --output "$work/ged/family.ged" "$sample"
[ "$status" -eq 0 ] || fail "export: exit status $status"
sum_before=$(md5sum <"$work/ged/family.ged")

run --worksheet "$sample" 1 11 >"$work/paf.txt"
run --worksheet "$work/ged/family.ged" 1 11 >"$work/ged.txt"
[ "$status" -eq 0 ] || fail "worksheets of the GEDCOM file: exit status $status: $(cat "$work/err")"
cmp -s "$work/paf.txt" "$work/ged.txt" || fail "the GEDCOM file's worksheets differ from the sample's"

# The printer settings beside the file: compressed, margin 4.
printf 'C\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n\\018\\   \\   \\   \\   \r\n 6 \r\n 6 \r\n 4 \r\n 0 \r\n 66 \r\n 80 \r\nY\r\n' \
  >"$work/ged/KELDOR.CFG"
run --worksheet --printer --output "$work/lp.bin" "$work/ged/family.ged" 1
[ "$status" -eq 0 ] || fail "printer with settings: exit status $status"
cmp -s "$work/lp.bin" "$golden/rin1_printer.bin" || fail "KELDOR.CFG beside the file was not used"

# Never written: as --output, as --rin-list-out, as the export's output.
for mode in "--worksheet --output" "--gedcom --output" "--missing --rin-list-out"; do
  run $mode "$work/ged/family.ged" "$work/ged/family.ged"
  [ "$status" -eq 2 ] || fail "$mode the GEDCOM file: exit status $status"
  grep -q "is the GEDCOM file of the database, which is never written" "$work/err" ||
    fail "$mode the GEDCOM file: $(cat "$work/err")"
done
[ "$(md5sum <"$work/ged/family.ged")" = "$sum_before" ] || fail "the GEDCOM file changed"

# Damage with its line: a pointer to nothing.
printf '0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME Ren\xe2e /Faur\xe2e/\r\n1 FAMS @F7@\r\n0 TRLR\r\n' \
  >"$work/ged/bad.ged"
run --check "$work/ged/bad.ged" >"$work/check.txt"
[ "$status" -eq 3 ] || fail "--check of a damaged file: exit status $status"
grep -q '^line 5: FAMS @F7@ points to no record$' "$work/check.txt" ||
  fail "--check of a damaged file: $(cat "$work/check.txt")"
grep -q '^Summary: damage 1 (line 1), ' "$work/check.txt" ||
  fail "--check summary: $(cat "$work/check.txt")"
run --worksheet --encoding utf-8 "$work/ged/bad.ged" 1 >"$work/bad.txt"
grep -q 'Worksheet for René FAURÉ' "$work/bad.txt" || fail "ANSEL name: $(head -3 "$work/bad.txt")"

# A file that is no GEDCOM.
echo "plain text" >"$work/ged/plain.txt"
for mode in --worksheet --check --missing --gedcom; do
  run $mode "$work/ged/plain.txt" >/dev/null
  [ "$status" -eq 2 ] || fail "$mode on a file that is no GEDCOM: exit status $status"
done
finish gedcom_open_test
