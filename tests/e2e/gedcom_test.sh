#!/usr/bin/env bash
# The GEDCOM export from the command line: `brisvane --gedcom` on the
# sample database and on a damaged one, the output file, the exit status
# and the messages, with no terminal and no standard input.
#   bash gedcom_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"
pafmake="$build/pafmake"
cp -r "$sample" "$work/db"
sums_before=$(cd "$work/db" && md5sum *.DAT)

# Standard output and an output file get the same bytes; the database is
# only read.
run --gedcom "$work/db" >"$work/stdout.ged"
[ "$status" -eq 0 ] || fail "sample to standard output: exit status $status: $(cat "$work/err")"
[ -s "$work/err" ] && fail "sample: messages on standard error: $(cat "$work/err")"
head -c 8 "$work/stdout.ged" | od -c | grep -q '0       H   E   A   D  \\r  \\n' \
  || fail "the file does not start with 0 HEAD and CR LF"
tail -c 8 "$work/stdout.ged" | grep -q "0 TRLR" || fail "the file does not end with 0 TRLR"
[ "$(grep -c '^0 @I[0-9]*@ INDI' "$work/stdout.ged")" -eq 31 ] || fail "not 31 INDI records"
echo "old content" >"$work/out.ged"
run --gedcom --output "$work/out.ged" "$work/db"
[ "$status" -eq 0 ] || fail "sample to a file: exit status $status"
cmp -s "$work/out.ged" "$work/stdout.ged" || fail "the output file differs from standard output"
[ "$(cd "$work/db" && md5sum *.DAT)" = "$sums_before" ] || fail "the database files changed"

# "--output -" is standard output, in each version: no file named "-".
mkdir "$work/dash"
for version in 5.5.1 7; do
  (cd "$work/dash" && run --gedcom --gedcom-version "$version" --output - "$work/db" \
    >"$work/dash.ged"; exit "$status")
  [ "$?" -eq 0 ] || fail "--output - ($version): exit status not 0: $(cat "$work/err")"
  [ -e "$work/dash/-" ] && fail "--output - ($version) wrote a file named -"
  run --gedcom --gedcom-version "$version" "$work/db" >"$work/plain.ged"
  cmp -s "$work/dash.ged" "$work/plain.ged" \
    || fail "--output - ($version) differs from standard output"
done

# The kind of node --output names: a link is followed and the file it points
# to replaced, the link kept; a device and a FIFO are written into as they
# are; a directory is refused and left alone. As root the device is one made
# here, so that /dev/null is never at stake.
mkdir "$work/nodes" "$work/nodes/dir"
echo "old content" >"$work/nodes/real.ged"
ln -s real.ged "$work/nodes/link"
run --gedcom --output "$work/nodes/link" "$work/db"
[ "$status" -eq 0 ] || fail "output to a link: exit status $status: $(cat "$work/err")"
[ -L "$work/nodes/link" ] || fail "the link given as --output is no longer a link"
cmp -s "$work/nodes/real.ged" "$work/stdout.ged" || fail "the file behind the link was not written"
device=/dev/null
if [ "$(id -u)" -eq 0 ]; then
  device=$work/nodes/null
  mknod "$device" c 1 3 || device=
fi
if [ -n "$device" ]; then
  run --gedcom --output "$device" "$work/db"
  [ "$status" -eq 0 ] || fail "output to $device: exit status $status: $(cat "$work/err")"
  [ -c "$device" ] || fail "the device $device is no longer a device"
fi
mkfifo "$work/nodes/fifo"
cat "$work/nodes/fifo" >"$work/nodes/from-fifo.ged" &
reader=$!
run --gedcom --output "$work/nodes/fifo" "$work/db"
wait "$reader"
[ "$status" -eq 0 ] || fail "output to a FIFO: exit status $status: $(cat "$work/err")"
[ -p "$work/nodes/fifo" ] || fail "the FIFO is no longer a FIFO"
cmp -s "$work/nodes/from-fifo.ged" "$work/stdout.ged" || fail "the FIFO's reader got other bytes"
run --gedcom --output "$work/nodes/dir" "$work/db"
[ "$status" -eq 2 ] || fail "output to a directory: exit status $status, wanted 2"
grep -q "Is a directory" "$work/err" || fail "output to a directory: $(cat "$work/err")"
[ -d "$work/nodes/dir" ] || fail "the directory given as --output is gone"
leftover=$(cd "$work/nodes" && ls -A | grep -v -x -e dir -e link -e real.ged -e null -e fifo -e from-fifo.ged)
[ -z "$leftover" ] || fail "left in the output's directory: $leftover"

# The database's own files are never written, however they are spelt.
run --gedcom --output "$work/db/indiv2.dat" "$work/db"
[ "$status" -eq 2 ] || fail "output to INDIV2.DAT: exit status $status, wanted 2"
[ "$(cd "$work/db" && md5sum *.DAT)" = "$sums_before" ] || fail "INDIV2.DAT was written"

# GEDCOM 7.0 beside 5.5.1: the same records, the version first in the
# header, no CONC and no CHAR.
run --gedcom --gedcom-version 7 --output "$work/seven.ged" "$work/db"
[ "$status" -eq 0 ] || fail "GEDCOM 7: exit status $status: $(cat "$work/err")"
[ "$(head -c 3 "$work/seven.ged" | od -An -tx1 | tr -d ' ')" = efbbbf ] \
  || fail "GEDCOM 7: the file does not begin with the byte order mark"
tail -c +4 "$work/seven.ged" | head -c 30 | tr -d '\r' | head -3 | tr '\n' '|' \
  | grep -q '^0 HEAD|1 GEDC|2 VERS 7.0|$' \
  || fail "GEDCOM 7: the header does not begin with GEDC.VERS 7.0"
grep -q -E '^[0-9]+ (CONC|CHAR)( |.$)' "$work/seven.ged" && fail "GEDCOM 7: a CONC or CHAR line"
[ "$(grep -c '^0 @I[0-9]*@ INDI' "$work/seven.ged")" -eq 31 ] || fail "GEDCOM 7: not 31 INDI records"
run --gedcom --gedcom-version 6 "$work/db" >/dev/null
[ "$status" -eq 2 ] || fail "--gedcom-version 6: exit status $status, wanted 2"

# Problems that the export mends lose nothing: status 0, with the warnings.
cat >"$work/mended.txt" <<'DESC'
individual 1
  given Karl
  sex M
individual 2
  given Nils
  sex M
  set parentsMarriageRef 1
marriage 1
  husband 1
DESC
"$pafmake" "$work/mended.txt" "$work/mended" || fail "pafmake failed"
run --gedcom --output "$work/mended.ged" "$work/mended"
[ "$status" -eq 0 ] || fail "mended database: exit status $status, wanted 0"
[ "$(cat "$work/err")" = "brisvane: RIN 2 names marriage 1 as its parents' marriage, whose children chain does not hold it" ] \
  || fail "mended database: $(cat "$work/err")"
grep -q "^1 CHIL @I2@" "$work/mended.ged" || fail "mended database: the child is not in the family"

# A damaged database: status 1, each problem once, the file still whole.
cat >"$work/damaged.txt" <<'DESC'
individual 1
  given Karl
  sex M
  note Karl's notes
individual 2
  given Elin
  sex F
individual 3
  given Nils
  sex M
  set nextSiblingRef 3
  set parentsMarriageRef 0
marriage 1
  husband 1
  wife 2
  children 3
  set husbandRef 999
DESC
"$pafmake" "$work/damaged.txt" "$work/damaged" || fail "pafmake failed"
run --gedcom --output "$work/damaged.ged" "$work/damaged"
[ "$status" -eq 1 ] || fail "damaged database: exit status $status, wanted 1"
grep -q "^brisvane: marriage 1: the husband refers to RIN 999, above the count of INDIV2.DAT$" \
  "$work/err" || fail "no message for the husband: $(cat "$work/err")"
grep -q "^brisvane: marriage 1: its children chain loops back to RIN 3$" "$work/err" \
  || fail "no message for the loop: $(cat "$work/err")"
[ "$(sort "$work/err" | uniq -d | wc -l)" -eq 0 ] || fail "a message came twice: $(cat "$work/err")"
tail -c 8 "$work/damaged.ged" | grep -q "0 TRLR" || fail "the damaged database's file is not whole"
grep -q "@I999@" "$work/damaged.ged" && fail "a pointer to RIN 999 was written"

# Without NOTES2.DAT the rest is written, and that is reported once.
cp -r "$sample" "$work/nonotes" && rm "$work/nonotes/NOTES2.DAT"
run --gedcom "$work/nonotes" >"$work/nonotes.ged"
[ "$status" -eq 1 ] || fail "missing NOTES2.DAT: exit status $status, wanted 1"
[ "$(cat "$work/err")" = "brisvane: NOTES2.DAT is missing; no notes are written" ] \
  || fail "missing NOTES2.DAT: $(cat "$work/err")"
[ "$(grep -c '^0 @I[0-9]*@ INDI' "$work/nonotes.ged")" -eq 31 ] || fail "without notes: not 31 INDI"

# Not a database, and wrong command lines.
run --gedcom "$work/nowhere" >/dev/null
[ "$status" -eq 2 ] || fail "missing directory: exit status $status, wanted 2"
grep -q "No such file or directory" "$work/err" || fail "missing directory: $(cat "$work/err")"
mkdir "$work/empty"
run --gedcom "$work/empty" >/dev/null
[ "$status" -eq 2 ] || fail "directory without a database: exit status $status"
grep -q "does not contain a PAF database" "$work/err" || fail "no database: $(cat "$work/err")"
for args in "--bogus $sample" "" "$sample $sample" "--output"; do
  # shellcheck disable=SC2086
  run --gedcom $args >/dev/null
  [ "$status" -eq 2 ] || fail "command line '$args': exit status $status, wanted 2"
done
run --gedcom --output "$work/nowhere/x.ged" "$sample"
[ "$status" -eq 2 ] || fail "output into a missing directory: exit status $status, wanted 2"
grep -q "No such file or directory" "$work/err" || fail "output into a missing directory: $(cat "$work/err")"

"$binary" --help </dev/null | grep -q -- "--gedcom" || fail "--help does not describe --gedcom"

finish "GEDCOM export"
