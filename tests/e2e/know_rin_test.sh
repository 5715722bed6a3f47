#!/usr/bin/env bash
# "1.  Know RIN" on the real program, on a copy of the sample database: the
# starting-individual menu after the destination, a RIN out of range and
# its message, the individual on the search form with its question (arrow
# and function keys ignored), a RIN typed on the numeric keypad, and the
# worksheet by RIN to the screen, to a file and to the printer (a file named
# by BRISVANE_PRINTER), each compared with the golden worksheets; "0" in the starting-individual menu ends the
# program.
#
# Usage: know_rin_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir

copy_sample Family
database=$work/Family
printer=$work/printer.out
program_env=("BRISVANE_TODAY=03-09-1996" "BRISVANE_PRINTER=$printer")

start_program "$database"
expect_output_menu "when started with the sample copy"
send_text 1
expect_start_menu 'after "1.  Screen"'

# --- a RIN out of range ------------------------------------------------------

send_text 1
wait_for_row 17 50 'Which RIN\? ' || fail "\"1.  Know RIN\" did not ask \"Which RIN\""
send_text 33
send_key Enter
message='RINs must be between 1 and 32 .  Hit <Enter>'
wait_for_row 18 50 "RINs must be between" || fail "no range message for RIN 33"
[[ $(text_at 18 15 ${#message}) == "$message" ]] ||
  fail "row 18 from column 15 reads '$(text_at 18 15 ${#message})', not '$message'"
[[ $(style_at 18 15) == '93;41' ]] || fail "the range message is not yellow on red"
send_key Enter
expect_start_menu "after the range message"

# --- to the screen -------------------------------------------------------------

know_rin 1
[[ $(text_at 3 10 7) == 'Brändli' ]] || fail "the search form does not show the surname of RIN 1 at row 3, column 10"
[[ $(text_at 1 31 17) == 'Individual Search' ]] || fail "the individual is not shown on the search form"
# None of these answers the question; "y" then writes the worksheet.
send_key Down
send_key F1
send_key Left
send_text x
send_text y
expect_closing_step "after the worksheet of RIN 1 on the screen"
# The worksheet's last screen, as the golden screen rows hold it (row 24
# carries "Hit <Enter>" over it).
iconv -f CP437 -t UTF-8 "$golden/rin1_screen.txt" >"$work/screen.golden" || fail "iconv failed"
for ((row = 1; row <= 25; row++)); do
  want=$(sed -n "${row}p" "$work/screen.golden")
  got=$(row_trimmed "$row")
  if ((row == 24)); then
    want=${want:0:34}
    got=${got:0:34}
    want=${want%"${want##*[! ]}"}
    got=${got%"${got##*[! ]}"}
  fi
  [[ $got == "$want" ]] || fail "screen row $row reads '$got', not '$want'"
done
send_key Enter
expect_start_menu "after the closing step"

# --- "n" writes nothing ----------------------------------------------------------

know_rin 7
send_text n
expect_start_menu 'after "n"'

# --- the numeric keypad: its digits and its Enter, as on the PC -------------------

send_key KP1
wait_for_row 17 50 'Which RIN\? ' || fail "the keypad's 1 did not choose \"1.  Know RIN\""
send_key KP1
send_key KP2
send_key KPEnter
wait_for_row 23 50 '^RIN = 12  Is this the individual\? \(Y/N\)' ||
  fail "RIN 12 typed on the keypad was not shown for confirmation"
send_text n
expect_start_menu 'after "n" to the RIN typed on the keypad'

# --- to a file -------------------------------------------------------------------

send_text 4
expect_output_menu 'after "4.  Change output"'
choose_output_file "$work/sheets.txt"
know_rin 7
send_text Y
expect_closing_step "after the worksheet of RIN 7 to the file"
# The name is kept in capitals; the file is made under that name.
expect_same_bytes "$work/SHEETS.TXT" "$golden/rin7_file.txt" "after RIN 7 to the file"
send_key Enter
expect_start_menu "after the file's closing step"

# --- to the printer ------------------------------------------------------------

send_text 4
expect_output_menu 'after "4.  Change output" the second time'
send_text 2
wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up"
send_text 0
expect_start_menu 'after "0.  Proceed to print"'
know_rin 11
send_text y
expect_closing_step "after the worksheet of RIN 11 to the printer"
expect_same_bytes "$printer" "$golden/rin11_printer.bin" "after RIN 11 to the printer"
# The file destination chosen before was left alone.
expect_same_bytes "$work/SHEETS.TXT" "$golden/rin7_file.txt" "after the printer's worksheet"
send_key Enter
expect_start_menu "after the printer's closing step"
expect_clean_exit "the starting-individual menu"

echo "PASS: RIN entry, range message, confirmation, worksheets by RIN to screen, file and printer"
exit 0
