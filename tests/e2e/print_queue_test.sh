#!/usr/bin/env bash
# Printing on today's printers, on the real program: with BRISVANE_PRINTER=
# lp:office a worksheet by RIN and a whole RIN list each reach a stand-in
# `lp` (which keeps its arguments and its input) as one PDF job with the
# worksheets' pages; a failing lp brings the printer message with lp's
# reason, and a key prints the job; a missing lp gives "lp: not found" and
# Esc gives the worksheet up; a printer that is a named pipe that nobody
# reads gets the message after a short wait (it never blocks), and a key,
# with a reader on the pipe, prints the worksheet byte for byte; a pipe
# whose reader goes away part way through a worksheet larger than the pipe
# holds brings the printer message with the reason, never a signal that
# ends the program, and Esc gives the worksheet up.
#
# Usage: print_queue_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir
command -v pdfinfo >/dev/null || fail "pdfinfo (poppler-utils) is not installed"

copy_sample Family
database=$work/Family
mkdir -p "$work/bin"
cat >"$work/lp.sh" <<LP
#!/bin/sh
# The stand-in lp: arguments to lp.calls, the job to job.N.pdf; while
# lp.fail is there it takes the job, says why it fails and fails (once);
# while lp.hang is there it takes the job and does not end.
PATH=/usr/bin:/bin
d=$work
n=\$(( \$(cat "\$d/lp.calls" 2>/dev/null | wc -l) + 1 ))
line=''; for a in "\$@"; do line="\$line|\$a"; done
echo "\$line" >>"\$d/lp.calls"
cat >"\$d/job.\$n.pdf"
if [ -e "\$d/lp.fail" ]; then rm -f "\$d/lp.fail"; echo 'lp: the queue office is paused' >&2; exit 1; fi
if [ -e "\$d/lp.hang" ]; then sleep 30; fi
exit 0
LP
chmod 755 "$work/lp.sh"
cp "$work/lp.sh" "$work/bin/lp"
# The program looks for lp in $work/bin alone, so that no lp of the system's
# stands in when the stand-in is taken away.
program_env=("BRISVANE_TODAY=03-09-1996" "BRISVANE_PRINTER=lp:office"
  "PATH=$work/bin")

# Fails unless job $1 is a PDF of $2 pages whose title begins "$3"; $4 says when.
expect_job() {
  local pdf=$work/job.$1.pdf
  [[ -s $pdf ]] || fail "no job $1 reached lp $4"
  [[ $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') == "$2" ]] ||
    fail "job $1 has $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') pages, not $2, $4"
  [[ $(pdfinfo "$pdf" | sed -n 's/^Title: *//p') == "$3"* ]] ||
    fail "job $1 is titled '$(pdfinfo "$pdf" | sed -n 's/^Title: *//p')' $4"
}

# Fails unless lp was called $1 times, the last with a title, the paper and
# the PDF format, and its job has no transparency group.
expect_calls() {
  [[ $(wc -l <"$work/lp.calls") == "$1" ]] || fail "lp was called $(wc -l <"$work/lp.calls") times, not $1 $2"
  tail -1 "$work/lp.calls" |
    grep -q '^|-d|office|-t|Worksheet for [^|]*|-o|media=[A-Za-z0-9.]*|-o|document-format=application/pdf$' ||
    fail "lp's arguments were '$(tail -1 "$work/lp.calls")' $2"
  ! grep -q -a '/Transparency' "$work/job.$1.pdf" || fail "job $1 has a transparency group $2"
}

# Fails unless the printer message with the reason $1 is on view.
expect_printer_message() {
  wait_for_row 1 50 '^The printer is not on\.  Turn it on and hit any key to continue\.' ||
    fail "no printer message at row 1 $2"
  # A reason longer than its room (64 characters, before "  Esc gives up.")
  # shows its first 61 characters and "...".
  local reason=$1
  ((${#reason} > 64)) && reason="${reason:0:61}..."
  wait_for_row 2 50 "^$reason" ||
    fail "row 2 reads '$(row_text 2)', not the reason '$reason' $2"
}

start_program "$database"
expect_output_menu "when started with the sample copy"
send_text 2
wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up"
send_text 0
expect_start_menu 'after "0.  Proceed to print"'

# --- a worksheet by RIN, then a RIN list: one PDF job each ------------------

know_rin 1
send_text y
expect_closing_step "after the worksheet of RIN 1 to the print queue"
expect_calls 1 "after RIN 1"
expect_job 1 2 "Worksheet for Konrad Emil BR" "after RIN 1"
pdftotext -layout "$work/job.1.pdf" - | grep -q 'Birth: 14 Mar 1852 at Thalwil, Horgen, Zürich, Switzerland' ||
  fail "the PDF of RIN 1 does not give back its birth line with the accent"
send_key Enter
expect_start_menu "after the closing step of RIN 1"

printf '1\r\n31\r\n' >"$database/INPUT.RIN"
send_text 3
wait_for_row 18 50 'Location and name of input file:' || fail "\"3.  File input\" did not ask for the file"
send_key Enter
expect_closing_step "after the RIN list to the print queue"
expect_calls 2 "after the RIN list"
expect_job 2 3 "Worksheet for Konrad Emil BR" "for the RIN list (2 pages and 1)"
send_key Enter
expect_start_menu "after the closing step of the RIN list"

# --- lp fails: its reason, and a key prints ---------------------------------

touch "$work/lp.fail"
know_rin 31
send_text y
expect_printer_message 'lp: the queue office is paused' "when lp failed"
send_text x
expect_closing_step "after the key that tried lp again"
expect_calls 4 "after the retry"
expect_job 4 1 "Worksheet for Ebenezer WHITCOMBE" "after the retry"
send_key Enter
expect_start_menu "after the closing step of the retry"

# --- lp missing: Esc gives up --------------------------------------------------

rm "$work/bin/lp"
know_rin 31
send_text y
expect_printer_message 'lp: not found' "when lp is missing"
send_key Escape
expect_start_menu "after Esc at the printer message"
cp "$work/lp.sh" "$work/bin/lp"
expect_clean_exit "the starting-individual menu after giving up"

# --- a named pipe that nobody reads, then a reader ---------------------------

fifo=$work/fifo
mkfifo "$fifo"
program_env=("BRISVANE_TODAY=03-09-1996" "BRISVANE_PRINTER=$fifo")
start_program "$database"
expect_output_menu "when started with a pipe as printer"
send_text 2
wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up"
send_text 0
expect_start_menu 'after "0.  Proceed to print" to the pipe'
know_rin 11
send_text y
# The open waits about a second, never for ever.
expect_printer_message "$fifo: no program reads this pipe" "when nobody reads the pipe"
(cat <"$fifo" >"$work/fifo.out") &
reader=$!
sleep 0.2
send_text x
expect_closing_step "after the key, with a reader on the pipe"
send_key Enter
expect_start_menu "after the closing step of the pipe"
expect_clean_exit "the starting-individual menu after the pipe"
wait "$reader"
expect_same_bytes "$work/fifo.out" "$golden/rin11_printer.bin" "through the pipe"

# --- an lp that hangs: Ctrl+C ends the program -------------------------------

program_env=("BRISVANE_TODAY=03-09-1996" "BRISVANE_PRINTER=lp:office" "PATH=$work/bin")
touch "$work/lp.hang"
calls_before=$(wc -l <"$work/lp.calls")
start_program "$database"
expect_output_menu "before the lp that hangs"
send_text 2
wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up"
send_text 0
expect_start_menu 'after "0.  Proceed to print" to the lp that hangs'
know_rin 31
send_text y
for ((i = 0; i < 50; i++)); do
  (($(wc -l <"$work/lp.calls") > calls_before)) && break
  sleep 0.1
done
(($(wc -l <"$work/lp.calls") > calls_before)) || fail "lp was not started for the worksheet"
send_key C-c
wait_for_exit || fail "Ctrl+C did not end the program while it waited on lp"
[[ $exit_status == 130 ]] || fail "Ctrl+C during the wait on lp ended the program with $exit_status, not 130"
grep -q '▓' "$screen_file" && fail "the program's screen is still on view after Ctrl+C"
rm -f "$work/lp.hang"

# --- a named pipe whose reader goes away part way ----------------------------

# A worksheet of about 90 KB (its notes), more than a pipe holds: the
# reader takes the first bytes and goes, and the next write finds no reader.
{
  echo "individual 1"
  echo "  given Long"
  echo "  surname Notes"
  echo "  sex M"
  for ((i = 1; i <= 1500; ++i)); do
    echo "  note Line $i of the notes, long enough to fill the pipe before long."
  done
} >"$work/long.paf.txt"
"$build_dir/pafmake" "$work/long.paf.txt" "$work/long" >/dev/null || fail "pafmake could not make the long database"
gone=$work/gone
mkfifo "$gone"
program_env=("BRISVANE_TODAY=03-09-1996" "BRISVANE_PRINTER=$gone")
(head -c 100 <"$gone" >/dev/null) &
reader=$!
start_program "$work/long"
expect_output_menu "when started with a pipe whose reader goes"
send_text 2
wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up"
send_text 0
expect_start_menu 'after "0.  Proceed to print" to the pipe whose reader goes'
know_rin 1
send_text y
expect_printer_message "$gone: Broken pipe" "when the pipe's reader has gone"
wait "$reader"
send_key Escape
expect_start_menu "after Esc at the message of the pipe whose reader went"
expect_clean_exit "the starting-individual menu after the pipe whose reader went"

echo "PASS: PDF jobs for a worksheet and a RIN list, lp's reason, retry, Esc, a pipe without a reader, a pipe whose reader goes, Ctrl+C while lp hangs"
