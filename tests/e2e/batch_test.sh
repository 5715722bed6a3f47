#!/usr/bin/env bash
# Worksheets from the command line: `brisvane --worksheet` on the sample
# database, compared byte for byte with the golden worksheets that the unit
# tests keep, with no terminal and no standard input.
#   bash batch_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"

# expect_same NAME ACTUAL_FILE EXPECTED_FILE
expect_same() {
  if ! cmp -s "$2" "$3"; then
    fail "$1: output differs from $(basename "$3")"
    cmp "$2" "$3" | head -3
  fi
}


# One worksheet to standard output: the file destination's bytes.
run --worksheet "$sample" 1 >"$work/rin1.txt"
[ "$status" -eq 0 ] || fail "RIN 1: exit status $status"
expect_same "RIN 1 to standard output" "$work/rin1.txt" "$golden/rin1_file.txt"

# "--output -" is standard output, for the worksheets and for --pdf: no
# file named "-" is made.
mkdir "$work/dash"
(cd "$work/dash" && run --worksheet --output - "$sample" 1 >"$work/dash1.txt"; exit "$status")
[ "$?" -eq 0 ] || fail "--output -: exit status not 0"
expect_same "--output - to standard output" "$work/dash1.txt" "$golden/rin1_file.txt"
(cd "$work/dash" && run --worksheet --pdf --output - "$sample" 1 >"$work/dash1.pdf"; exit "$status")
[ "$?" -eq 0 ] || fail "--pdf --output -: exit status not 0: $(cat "$work/err")"
[ "$(head -c 5 "$work/dash1.pdf")" = "%PDF-" ] || fail "--pdf --output - gave no PDF"
[ -e "$work/dash/-" ] && fail "--output - wrote a file named -"

# Several worksheets appended to a file that already holds one.
cp "$golden/rin31_file.txt" "$work/out.txt"
run --worksheet --output "$work/out.txt" "$sample" 7 9
[ "$status" -eq 0 ] || fail "RINs 7 9: exit status $status"
cat "$golden/rin31_file.txt" "$golden/rin7_file.txt" "$golden/rin9_file.txt" >"$work/expected.txt"
expect_same "RINs 7 and 9 appended" "$work/out.txt" "$work/expected.txt"

# UTF-8: accented names and places, box characters and symbols in the
# notes, a heart stored as byte 3 (its PC glyph, not a control character).
"$build/pafmake" "$golden/boxes.paf.txt" "$work/boxes" >/dev/null || fail "pafmake could not make the boxes database"
run --worksheet --encoding utf-8 "$work/boxes" 1 2 >"$work/boxes.txt"
[ "$status" -eq 0 ] || fail "UTF-8: exit status $status"
expect_same "UTF-8 worksheets" "$work/boxes.txt" "$golden/boxes_file_utf8.txt"
run --worksheet --encoding utf-8 --output "$work/utf8-out.txt" "$sample" 1
expect_same "UTF-8 worksheet of RIN 1 in a file" "$work/utf8-out.txt" "$golden/rin1_file_utf8.txt"
run --worksheet "$work/boxes" 1 2 >"$work/boxes437.txt"
if command -v iconv >/dev/null 2>&1; then
  # Apart from the heart, the same as the code page 437 bytes through iconv.
  iconv -f CP437 -t UTF-8 "$work/boxes437.txt" | sed 's/\x03/♥/' >"$work/boxes-iconv.txt"
  expect_same "UTF-8 against iconv" "$work/boxes.txt" "$work/boxes-iconv.txt"
  # The printer's stream: text as UTF-8, line ends and form feeds kept.
  run --worksheet --printer --encoding utf-8 "$sample" 11 >"$work/printer8.bin"
  iconv -f CP437 -t UTF-8 "$golden/rin11_printer.bin" >"$work/expected8.bin"
  expect_same "UTF-8 printer stream" "$work/printer8.bin" "$work/expected8.bin"
fi

# A RIN list: line ends, commas, an empty line that writes nothing.
printf '7\r\n\r\n9,11\r\n' >"$work/list.rin"
run --worksheet --rin-list "$work/list.rin" "$sample" >"$work/list.txt"
[ "$status" -eq 0 ] || fail "RIN list: exit status $status"
cat "$golden/rin7_file.txt" "$golden/rin9_file.txt" "$golden/rin11_file.txt" >"$work/expected.txt"
expect_same "RIN list" "$work/list.txt" "$work/expected.txt"

# The printer's byte stream with the start values.
run --worksheet --printer "$sample" 11 31 >"$work/printer.bin"
[ "$status" -eq 0 ] || fail "printer: exit status $status"
cat "$golden/rin11_printer.bin" "$golden/rin31_printer.bin" >"$work/expected.bin"
expect_same "printer bytes" "$work/printer.bin" "$work/expected.bin"

# The printer settings of the database's KELDOR.CFG: compressed, margin 4.
cp -r "$sample" "$work/db"
printf 'C\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n\\018\\   \\   \\   \\   \r\n 6 \r\n 6 \r\n 4 \r\n 0 \r\n 66 \r\n 80 \r\nY\r\n' \
  >"$work/db/KELDOR.CFG"
run --worksheet --printer --output "$work/lp.bin" "$work/db" 1
[ "$status" -eq 0 ] || fail "printer with settings: exit status $status"
expect_same "printer bytes with KELDOR.CFG" "$work/lp.bin" "$golden/rin1_printer.bin"

# A short settings file is left alone in this mode (and not used).
printf 'C\r\n' >"$work/db/KELDOR.CFG"
run --worksheet --printer "$work/db" 31 >"$work/short.bin"
expect_same "printer bytes with a short KELDOR.CFG" "$work/short.bin" "$golden/rin31_printer.bin"
[ -f "$work/db/KELDOR.CFG" ] || fail "the short KELDOR.CFG was deleted"

# A KELDOR.CFG that is a link to a device of endless bytes, or a FIFO, is not
# the program's: the start values are used and it stays where it is.
for kind in link fifo; do
  rm -f "$work/db/KELDOR.CFG"
  if [ "$kind" = link ]; then ln -s /dev/zero "$work/db/KELDOR.CFG"; else mkfifo "$work/db/KELDOR.CFG"; fi
  run --worksheet --printer "$work/db" 31 >"$work/foreign.bin"
  expect_same "printer bytes with a KELDOR.CFG $kind" "$work/foreign.bin" "$golden/rin31_printer.bin"
  [ -e "$work/db/KELDOR.CFG" ] || [ -L "$work/db/KELDOR.CFG" ] || fail "the KELDOR.CFG $kind was removed"
done
rm -f "$work/db/KELDOR.CFG"

# Deleted and out-of-range RINs are skipped with a message; the rest is written.
run --worksheet "$sample" 32 7 0 999 >"$work/skip.txt"
[ "$status" -eq 1 ] || fail "skipped RINs: exit status $status, wanted 1"
expect_same "RIN 7 among skipped ones" "$work/skip.txt" "$golden/rin7_file.txt"
grep -qx "brisvane: RIN 32: a deleted record; skipped" "$work/err" || fail "no message for deleted RIN 32: $(cat "$work/err")"
grep -q "^brisvane: RIN 999: not in the database" "$work/err" || fail "no message for RIN 999"
grep -q "^brisvane: RIN 0: not in the database" "$work/err" || fail "no message for RIN 0"

# With the messages going to the output file too, each keeps its place
# among the worksheets (a file apart from the messages need not wait).
rm -f "$work/both.txt"
"$binary" --worksheet --output "$work/both.txt" "$sample" 7 32 9 2>>"$work/both.txt"
{ cat "$golden/rin7_file.txt"; echo "brisvane: RIN 32: a deleted record; skipped"
  cat "$golden/rin9_file.txt"; } >"$work/expected.txt"
expect_same "messages in the output file" "$work/both.txt" "$work/expected.txt"

# A word in a RIN list is reported as it stands.
printf '7\r\nabc\r\n' >"$work/words.rin"
run --worksheet --rin-list "$work/words.rin" "$sample" >"$work/words.txt"
[ "$status" -eq 1 ] || fail "RIN list with a word: exit status $status, wanted 1"
expect_same "RIN list with a word" "$work/words.txt" "$golden/rin7_file.txt"
grep -qx 'brisvane: "abc": not a RIN; skipped' "$work/err" || fail "no message naming abc: $(cat "$work/err")"

# The list read from standard input, and from a FIFO whose writer comes
# later; each RIN is written as it is read.
printf '7\r\n9,11' | "$binary" --worksheet --rin-list - "$sample" >"$work/stdin.txt" 2>"$work/err"
[ $? -eq 0 ] || fail "RIN list from standard input: $(cat "$work/err")"
cat "$golden/rin7_file.txt" "$golden/rin9_file.txt" "$golden/rin11_file.txt" >"$work/expected.txt"
expect_same "RIN list from standard input" "$work/stdin.txt" "$work/expected.txt"
mkfifo "$work/list.fifo"
run --worksheet --rin-list "$work/list.fifo" "$sample" >"$work/fifo.txt" &
reader=$!
printf '7\r\n9,11\r\n' >"$work/list.fifo"
wait "$reader"
expect_same "RIN list from a FIFO" "$work/fifo.txt" "$work/expected.txt"

# Huge and endless lists: a word of 5 MB is
# reported cut short and the RINs after it are written; the word without
# end of a device is reported at once, and the rest ends with the pipe.
{ head -c 5000000 /dev/zero | tr '\0' 'x'; printf '\r\n7\r\n'; } >"$work/huge.rin"
run --worksheet --rin-list "$work/huge.rin" "$sample" >"$work/huge.txt"
expect_same "RIN after a 5 MB word" "$work/huge.txt" "$golden/rin7_file.txt"
grep -q '"xxxxxxxx*\.\.\.": not a RIN (cut short' "$work/err" || fail "5 MB word: $(head -c 300 "$work/err")"
head -c 20000000 /dev/zero | tr '\0' x | "$binary" --worksheet --rin-list - "$sample" >/dev/null 2>"$work/err"
[ "$(grep -c 'cut short' "$work/err")" -eq 1 ] || fail "endless word: $(head -c 300 "$work/err")"

# A list with a NUL byte is not text: it ends there with one message, the
# worksheets before it written; status 2 when there were none, else 1. A
# device of zero bytes without end ends at once.
printf '7\r\nabc\0002\r\n9\r\n' >"$work/binary.rin"
run --worksheet --rin-list "$work/binary.rin" "$sample" >"$work/binary.txt"
[ "$status" -eq 1 ] || fail "RIN list with a NUL after a worksheet: exit status $status, wanted 1"
expect_same "RIN list with a NUL" "$work/binary.txt" "$golden/rin7_file.txt"
[ "$(cat "$work/err")" = "brisvane: $work/binary.rin: not a text file of RINs" ] ||
  fail "RIN list with a NUL: $(cat "$work/err")"
timeout 10 "$binary" --worksheet --rin-list /dev/zero "$sample" </dev/null >"$work/zero.txt" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "--rin-list /dev/zero: exit status $status, wanted 2"
[ "$(cat "$work/err")" = "brisvane: /dev/zero: not a text file of RINs" ] ||
  fail "--rin-list /dev/zero: $(cat "$work/err")"
[ -s "$work/zero.txt" ] && fail "--rin-list /dev/zero wrote something"
printf '\0' | "$binary" --worksheet --rin-list - "$sample" 7 >"$work/stdin-nul.txt" 2>"$work/err"
[ $? -eq 1 ] || fail "a NUL on standard input after RIN 7: wanted status 1"
grep -qx "brisvane: standard input: not a text file of RINs" "$work/err" || fail "NUL on standard input: $(cat "$work/err")"

# A file size limit: the output is given up at the worksheet that reaches
# it, and one message counts the worksheets not written, with the first and
# last RIN; the earlier bytes of the output file are kept whole, and the
# printer's stream is limited the same way.
head -c 3000 /dev/zero | tr '\0' 'o' >"$work/old.txt"
cp "$work/old.txt" "$work/limited.txt"
( ulimit -f 4; "$binary" --worksheet --output "$work/limited.txt" "$sample" 1 7 ) </dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "size limit: exit status, wanted 1"
[ "$(cat "$work/err")" = "brisvane: 2 worksheets not written (RIN 1 to RIN 7): $work/limited.txt: File too large" ] ||
  fail "size limit: $(cat "$work/err")"
[ "$(head -c 3000 "$work/limited.txt")" = "$(cat "$work/old.txt")" ] || fail "size limit: earlier bytes changed"
[ "$(wc -c <"$work/limited.txt")" -eq 4096 ] || fail "size limit: $(wc -c <"$work/limited.txt") bytes, wanted 4096"
rm -f "$work/limited.bin"
( ulimit -f 1; "$binary" --worksheet --printer --output "$work/limited.bin" "$sample" 1 ) </dev/null 2>"$work/err"
grep -qx "brisvane: 1 worksheet not written (RIN 1): .*limited.bin: File too large" "$work/err" || fail "size limit on the printer: $(cat "$work/err")"

# A damaged database in which every child's marriage is the parents' own:
# each child lists all the children again as grandchildren, so that the
# father's worksheet grows with the square of their number (2 MB here). It
# goes out in pieces as it is built, with the bytes it has whole, alone or
# among other worksheets, in either encoding.
{
  printf 'individual 1\n  given Adam\n  surname Br\xc3\xa4ndli\n  sex M\nindividual 2\n  given Eve\n  sex F\n'
  for rin in $(seq 3 152); do
    printf 'individual %d\n  given Kid%d\n  surname Br\xc3\xa4ndli\n  sex M\n' "$rin" "$rin"
    printf '  birth 2 Feb 1830 @ Dayton, Ohio\n  set marriageRef 1\n'
  done
  printf 'marriage 1\n  husband 1\n  wife 2\n  children %s\n' "$(seq -s ' ' 3 152)"
} >"$work/looping.paf.txt"
"$build/pafmake" "$work/looping.paf.txt" "$work/looping" >/dev/null || fail "pafmake could not make the looping database"
for encoding in cp437 utf-8; do
  for rin in 1 3; do
    run --worksheet --encoding "$encoding" "$work/looping" "$rin" >"$work/loop$rin-$encoding.txt"
  done
  [ "$(wc -c <"$work/loop1-$encoding.txt")" -gt 2000000 ] || fail "looping children ($encoding): the worksheet is too small"
  cat "$work/loop3-$encoding.txt" "$work/loop1-$encoding.txt" "$work/loop3-$encoding.txt" >"$work/expected.txt"
  run --worksheet --encoding "$encoding" "$work/looping" 3 1 3 >"$work/loop.txt"
  [ "$status" -eq 0 ] || fail "looping children ($encoding): exit status $status"
  expect_same "looping children among others ($encoding)" "$work/loop.txt" "$work/expected.txt"
  rm -f "$work/loop-out.txt"
  run --worksheet --encoding "$encoding" --output "$work/loop-out.txt" "$work/looping" 3 1 3
  expect_same "looping children in a file ($encoding)" "$work/loop-out.txt" "$work/expected.txt"
done
LC_ALL=C grep -q "Kid152 BR.NDLI (152)" "$work/loop1-cp437.txt" || fail "looping children: no last child"
if command -v iconv >/dev/null 2>&1; then
  iconv -f CP437 -t UTF-8 "$work/loop1-cp437.txt" >"$work/expected.txt"
  expect_same "looping children in UTF-8 through iconv" "$work/loop1-utf-8.txt" "$work/expected.txt"
fi
# A size limit reached part way: one message for the worksheets it cut,
# and the file holds the bytes up to the limit.
rm -f "$work/loop-limited.txt"
( ulimit -f 256; "$binary" --worksheet --output "$work/loop-limited.txt" "$work/looping" 1 1 ) </dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "looping children past a size limit: exit status, wanted 1"
[ "$(cat "$work/err")" = "brisvane: 2 worksheets not written (RIN 1 to RIN 1): $work/loop-limited.txt: File too large" ] ||
  fail "looping children past a size limit: $(cat "$work/err")"
head -c 262144 "$work/loop1-cp437.txt" >"$work/expected.txt"
expect_same "looping children past a size limit" "$work/loop-limited.txt" "$work/expected.txt"

# A run ended by SIGTERM or SIGINT while it waits for more of its list, or
# by SIGPIPE when its reader goes away, leaves no file behind: not in the
# temporary directory, not beside the database.
cp -r "$sample" "$work/sigdb"
mkdir "$work/sigtmp" "$work/sigout"
for sig in TERM INT; do
  rm -f "$work/sig.fifo" && mkfifo "$work/sig.fifo"
  set -m  # a job of its own, so that SIGINT is not ignored in it
  TMPDIR="$work/sigtmp" "$binary" --worksheet --rin-list "$work/sig.fifo" "$work/sigdb" \
    </dev/null >"$work/sigout/out.txt" 2>/dev/null &
  pid=$!
  set +m
  exec 7>"$work/sig.fifo"
  printf '7\r\n' >&7
  for _ in $(seq 200); do [ -s "$work/sigout/out.txt" ] && break; sleep 0.05; done
  kill -"$sig" "$pid"
  wait "$pid"
  [ $? -gt 128 ] || fail "SIG$sig did not end the run"
  exec 7>&-
  expect_same "worksheet before SIG$sig" "$work/sigout/out.txt" "$golden/rin7_file.txt"
  rm -f "$work/sigout/out.txt"
done
rm -f "$work/sig.fifo"
TMPDIR="$work/sigtmp" "$binary" --worksheet "$work/sigdb" $(seq 31) 2>/dev/null </dev/null | head -c 10 >/dev/null
left=$(find "$work/sigtmp" "$work/sigout" -mindepth 1)
[ -z "$left" ] || fail "files left behind: $left"
[ "$(cd "$work/sigdb" && ls)" = "$(cd "$sample" && ls)" ] || fail "files left beside the database: $(ls "$work/sigdb")"

# A database in a directory whose path is longer than 60 characters.
long="$work/$(printf 'd%.0s' {1..40})/$(printf 'e%.0s' {1..30})"
mkdir -p "$long" && cp "$sample"/*.DAT "$long"/
run --worksheet "$long" 1 >"$work/long.txt"
[ "$status" -eq 0 ] || fail "long directory: exit status $status: $(cat "$work/err")"
expect_same "long directory" "$work/long.txt" "$golden/rin1_file.txt"

# The database's own files are never written, however they are spelt.
size_before=$(wc -c <"$work/db/NAME2.DAT")
run --worksheet --output "$work/db/name2.dat" "$work/db" 31
[ "$status" -eq 2 ] || fail "output to NAME2.DAT: exit status $status, wanted 2"
[ "$(wc -c <"$work/db/NAME2.DAT")" -eq "$size_before" ] || fail "NAME2.DAT was written"

# A worksheet that fails part-way (NOTES2.DAT gone) is reported; standard
# output holds exactly what an output file would hold.
cp -r "$sample" "$work/nonotes" && rm "$work/nonotes/NOTES2.DAT"
run --worksheet "$work/nonotes" 1 31 >"$work/partial.txt"
[ "$status" -eq 1 ] || fail "missing NOTES2.DAT: exit status $status, wanted 1"
grep -qx "brisvane: RIN 1: .*/nonotes/NOTES2.DAT: No such file or directory" "$work/err" || fail "missing NOTES2.DAT: $(cat "$work/err")"
run --worksheet --output "$work/partial-file.txt" "$work/nonotes" 1 31
expect_same "a failed worksheet on standard output and in a file" "$work/partial.txt" "$work/partial-file.txt"

# A database shorter than its headers count: the worksheets are written as
# if the missing records were zeros, with one warning for each short file
# however often it is reached, and status 1.
cp -r "$sample" "$work/short"
truncate -s $((31 * 92)) "$work/short/INDIV2.DAT"   # records 0-30 of 32
truncate -s $((4 * 28)) "$work/short/MARR2.DAT"     # 0-3 of 10
truncate -s $((30 * 21)) "$work/short/NAME2.DAT"    # 0-29 of 95
cp -r "$work/short" "$work/zeroed"
for file in INDIV2.DAT MARR2.DAT NAME2.DAT; do
  truncate -s "$(wc -c <"$sample/$file")" "$work/zeroed/$file"  # the cut part as zeros
done
run --worksheet "$work/short" 1 2 31 1 >"$work/short.txt"
[ "$status" -eq 1 ] || fail "short database: exit status $status, wanted 1"
cat >"$work/expected-warnings" <<WARNINGS
brisvane: $work/short/MARR2.DAT: holds 3 records, fewer than the 10 its header counts; what lies past its end is read as empty
brisvane: $work/short/NAME2.DAT: holds 29 records, fewer than the 95 its header counts; what lies past its end is read as empty
brisvane: $work/short/INDIV2.DAT: holds 30 records, fewer than the 32 its header counts; what lies past its end is read as empty
WARNINGS
expect_same "warnings of a short database" "$work/err" "$work/expected-warnings"
run --worksheet "$work/zeroed" 1 2 31 1 >"$work/zeroed.txt"
[ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "zero-filled database: status $status, $(cat "$work/err")"
expect_same "a short database against the same with zeros" "$work/short.txt" "$work/zeroed.txt"

# --pdf: one PDF of the run, laid out as the printer prints it: a page for
# each form feed of the printer's bytes, the title of the first worksheet,
# each line of the printer's text (in UTF-8, blanks run together) on its
# page; the same bytes to a file and to a pipe; a directory as the output
# refused before any worksheet, with nothing written.
if command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null; then
  run --worksheet --pdf --output "$work/two.pdf" "$sample" 1 5
  [ "$status" -eq 0 ] || fail "--pdf: exit status $status"
  run --worksheet --printer --encoding utf-8 "$sample" 1 5 >"$work/two.prn"
  pages=$(tr -cd '\f' <"$work/two.prn" | wc -c)
  [ "$(pdfinfo "$work/two.pdf" | sed -n 's/^Pages: *//p')" = "$pages" ] ||
    fail "--pdf: $(pdfinfo "$work/two.pdf" | sed -n 's/^Pages: *//p') pages, not $pages"
  [ "$(pdfinfo "$work/two.pdf" | sed -n 's/^Title: *//p')" = "Worksheet for Konrad Emil BRÄNDLI Sr" ] ||
    fail "--pdf: the title is '$(pdfinfo "$work/two.pdf" | sed -n 's/^Title: *//p')'"
  squeeze() { tr -d '\r\f\017\022' | sed 's/  */ /g; s/^ //; s/ $//' | grep -v '^$'; }
  # The labels of a worksheet of several pages stand apart from its lines.
  pdftotext -layout "$work/two.pdf" - | squeeze | grep -v ' RIN [0-9]* page [0-9]* of [0-9]*$' \
    >"$work/two.pdf.txt"
  [ "$(pdftotext -layout -f 2 -l 2 "$work/two.pdf" - | grep -c 'RIN 1 *page 2 of 2')" -eq 1 ] ||
    fail "--pdf: page 2 has no label"
  squeeze <"$work/two.prn" >"$work/two.prn.txt"
  expect_same "--pdf text" "$work/two.pdf.txt" "$work/two.prn.txt"
  run --worksheet --pdf "$sample" 1 5 >"$work/piped.pdf"
  expect_same "--pdf to a pipe" "$work/piped.pdf" "$work/two.pdf"
  mkdir "$work/pdf-dir"
  run --worksheet --pdf --output "$work/pdf-dir" "$sample" 1 5
  [ "$status" -eq 2 ] || fail "--pdf to a directory: exit status $status, wanted 2"
  [ "$(grep -c . "$work/err")" -eq 1 ] || fail "--pdf to a directory: $(cat "$work/err")"
  [ -z "$(ls -A "$work/pdf-dir")" ] || fail "--pdf to a directory wrote into it"
fi

# A long list read from a file and the same list read from a pipe (where
# what is gathered is written before each read that may wait) give the
# same bytes, messages and status, on a sound database, on one without
# NOTES2.DAT and on a short one, for the file's and the printer's bytes.
# The list's end holds every RIN: in the short database RINs 4, 5 and 10
# alone read nothing past a file's end, so its warnings come at the end,
# each once, after the worksheet that met it.
{
  for round in $(seq 1 40); do printf '4\n5\n10\nabc\r\n\r\n'; done
  seq 1 33
  printf '0\r\n-4\r\n'
} >"$work/long.rin"
for db in "$sample" "$work/nonotes" "$work/short"; do
  for mode in "" "--printer" "--encoding utf-8"; do
    # shellcheck disable=SC2086
    run --worksheet $mode --rin-list "$work/long.rin" "$db" >"$work/long-file.out"
    file_status=$status
    cp "$work/err" "$work/long-file.err"
    # shellcheck disable=SC2086
    cat "$work/long.rin" | "$binary" --worksheet $mode --rin-list - "$db" >"$work/long-pipe.out" 2>"$work/long-pipe.err"
    pipe_status=$?
    name="long list, $(basename "$db") ${mode:-text}"
    [ "$file_status" -eq "$pipe_status" ] || fail "$name: status $file_status from a file, $pipe_status from a pipe"
    expect_same "$name: bytes" "$work/long-file.out" "$work/long-pipe.out"
    expect_same "$name: messages" "$work/long-file.err" "$work/long-pipe.err"
  done
done
[ "$(grep -c 'not a RIN' "$work/long-file.err")" -eq 40 ] || fail "long list: $(head -5 "$work/long-file.err")"
[ "$(grep -c 'holds' "$work/long-file.err")" -eq 3 ] || fail "long list, short database: $(grep holds "$work/long-file.err")"

# Not a database, and a wrong command line.
run --worksheet "$work/nowhere" 1 >/dev/null
[ "$status" -eq 2 ] || fail "missing directory: exit status $status, wanted 2"
grep -qx "brisvane: .*/nowhere: No such file or directory" "$work/err" || fail "missing directory: $(cat "$work/err")"
mkdir "$work/empty"
run --worksheet "$work/empty" 1 >/dev/null
[ "$status" -eq 2 ] || fail "directory without a database: exit status $status"
grep -q "does not contain a PAF database" "$work/err" || fail "no database: $(cat "$work/err")"
run --worksheet --bogus "$sample" 1 >/dev/null
[ "$status" -eq 2 ] || fail "unknown option: exit status $status"

# --help and --version print and leave without a terminal.
"$binary" --help </dev/null | grep -q -- "--worksheet" || fail "--help does not describe --worksheet"
"$binary" --version </dev/null | grep -q "^brisvane [0-9]" || fail "--version"
"$binary" "$sample" </dev/null >/dev/null 2>"$work/err"
[ $? -ne 0 ] && grep -q "must be a terminal" "$work/err" || fail "the menus started without a terminal"

finish "batch worksheets"
