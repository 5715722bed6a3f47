#!/usr/bin/env bash
# "3.  File input" on the real program, on a copy of the sample database: a
# missing RIN list and a whole path typed (looked for behind the database
# directory) get their message; INPUT.RIN, the default, writes one
# worksheet for each of its RINs without a pause, to a file and to the
# printer, byte for byte as the golden worksheets and the command line's
# batch mode write them; a word that is not a number is named and the list
# goes on; a research plan written by --missing --rin-list-out writes the
# worksheets the batch mode writes for it; Esc in the starting-individual
# menu ends the program.
#
# Usage: rin_list_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir

copy_sample Family
database=$work/Family
printer=$work/printer.out
export BRISVANE_TODAY=03-09-1996  # also for the batch mode run below
program_env=("BRISVANE_TODAY=$BRISVANE_TODAY" "BRISVANE_PRINTER=$printer")

# At the starting-individual menu: "3.  File input" and $1 typed (may be
# empty) at the prompt, then Enter.
file_input() {
  send_text 3
  wait_for_row 18 50 'Location and name of input file:' ||
    fail "\"3.  File input\" did not ask \"Location and name of input file: \""
  [[ $(text_at 18 15 33) == 'Location and name of input file: ' ]] ||
    fail "the input file prompt does not stand at row 18, column 15"
  [[ -n $1 ]] && send_text "$1"
  send_key Enter
}

# Fails unless the cells from row 18, column 15 read "$1 doesn't exists.
# Hit any key to continue."; a key then leads back to the menu.
expect_missing_list() {
  local message="$1 doesn't exists.  Hit any key to continue."
  wait_for_cells 50 18 15 "$message" ||
    fail "no message '$message' at row 18 (it reads '$(cells_from 18 15 ${#message})')"
  send_text x
  expect_start_menu "after the message for the missing $1"
}

printf '1\r\n7\r\n9,11\r\n 31\r\n' >"$database/INPUT.RIN"
"$binary" --worksheet --rin-list "$database/INPUT.RIN" "$database" >"$work/batch.txt" </dev/null ||
  fail "the batch mode failed on INPUT.RIN"
"$binary" --worksheet --printer --rin-list "$database/INPUT.RIN" "$database" >"$work/batch.bin" </dev/null ||
  fail "the batch mode failed on INPUT.RIN for the printer"
cat "$golden"/rin{1,7,9,11,31}_file.txt >"$work/golden.txt"
expect_same_bytes "$work/batch.txt" "$work/golden.txt" "(the batch mode)"

start_program "$database"
expect_output_menu "when started with the sample copy"
choose_output_file "$work/sheets.txt"

# --- lists that are not there ---------------------------------------------------

file_input NOPE.RIN
expect_missing_list NOPE.RIN
cp "$database/INPUT.RIN" "$work/LIST.RIN"
file_input "$work/LIST.RIN"
expect_missing_list "$work/LIST.RIN"
[[ -e $work/SHEETS.TXT ]] && fail "a worksheet was written for a missing list"

# --- INPUT.RIN to the file --------------------------------------------------------

file_input ""
expect_closing_step "after the list INPUT.RIN"
expect_same_bytes "$work/SHEETS.TXT" "$work/batch.txt" "after the list INPUT.RIN"
send_key Enter
expect_start_menu "after the closing step of the list"

# --- a word in the list --------------------------------------------------------

printf '7\r\nseven\r\n9\r\n' >"$database/words.rin"
file_input WORDS.RIN
wait_for_row 23 50 '^"seven" is not a RIN\.  Hit <Enter>' || fail "the word \"seven\" is not named at row 23"
[[ $(style_at 23 1) == '93;41' ]] || fail "the message for the word is not yellow on red"
send_key Enter
expect_closing_step "after the list with a word"
cat "$work/batch.txt" "$golden/rin7_file.txt" "$golden/rin9_file.txt" >"$work/expected.txt"
expect_same_bytes "$work/SHEETS.TXT" "$work/expected.txt" "after the list with a word"
send_key Enter
expect_start_menu "after the closing step of the list with a word"

# --- a research plan made by --missing ------------------------------------------

"$binary" --missing --limit 5 --rin-list-out "$database/PLAN.RIN" "$database" >/dev/null </dev/null ||
  fail "--missing could not write the research plan"
"$binary" --worksheet --rin-list "$database/PLAN.RIN" "$database" >"$work/plan.txt" </dev/null ||
  fail "the batch mode failed on the research plan"
[[ -s $work/plan.txt ]] || fail "the research plan wrote no worksheet in the batch mode"
before=$(stat -c %s "$work/SHEETS.TXT")
file_input PLAN.RIN
expect_closing_step "after the research plan"
tail -c +$((before + 1)) "$work/SHEETS.TXT" >"$work/plan_menus.txt"
expect_same_bytes "$work/plan_menus.txt" "$work/plan.txt" "after the research plan"
send_key Enter
expect_start_menu "after the closing step of the research plan"

# --- INPUT.RIN to the printer ---------------------------------------------------

send_text 4
expect_output_menu 'after "4.  Change output"'
send_text 2
wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up"
send_text 0
expect_start_menu 'after "0.  Proceed to print"'
file_input ""
expect_closing_step "after the list INPUT.RIN on the printer"
expect_same_bytes "$printer" "$work/batch.bin" "after the list INPUT.RIN on the printer"
send_key Enter
expect_start_menu "after the printer's closing step"

# --- Esc ends the program ----------------------------------------------------------

send_key Escape
wait_for_exit || fail "the program did not end after Esc in the starting-individual menu"
[[ $exit_status == 0 ]] || fail "the program ended with status $exit_status after Esc"
grep -q '▓' "$screen_file" && fail "the program's screen is still on view after it ended"

echo "PASS: RIN lists: missing, whole path, INPUT.RIN to file and printer as the batch mode, a word, a research plan, Esc"
exit 0
