#!/usr/bin/env bash
# Changing the database and the destination on the real program: from the
# starting-individual menu back to the output menu and on to the database
# location menu; a second database, made by pafmake with a KELDOR.CFG of
# its own, brings its record count (the range message) and its printer
# settings (the set-up panel and the printer bytes, equal to the batch
# mode's for that database); "0" in the database location menu ends it.
#
# Usage: change_directory_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir
[[ -x $build_dir/pafmake ]] || fail "no pafmake in $build_dir"

copy_sample Family
database=$work/Family
second=$work/Second
printer=$work/printer.out
export BRISVANE_TODAY=03-09-1996
program_env=("BRISVANE_TODAY=$BRISVANE_TODAY" "BRISVANE_PRINTER=$printer")

cat >"$work/second.txt" <<'EOF'
individual 1
  given Ruth
  surname Marsh
  sex F
  birth 2 Feb 1901 @ Leeds
individual 2
  given Tom
  surname Marsh
  sex M
EOF
"$build_dir/pafmake" "$work/second.txt" "$second" >/dev/null || fail "pafmake could not make the second database"
# Compressed printing on, a left margin of 4.
printf 'C\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n\\018\\   \\   \\   \\   \r\n 6 \r\n 6 \r\n 4 \r\n 0 \r\n 66 \r\n 80 \r\nY\r\n' \
  >"$second/KELDOR.CFG"
"$binary" --worksheet --printer "$second" 1 >"$work/batch.bin" </dev/null ||
  fail "the batch mode failed on the second database"

# Fails unless "RINs must be between 1 and $1 ." follows RIN $2 typed.
expect_range() {
  local message="RINs must be between 1 and $1 .  Hit <Enter>"
  send_text 1
  wait_for_row 17 50 'Which RIN\? ' || fail "\"1.  Know RIN\" did not ask \"Which RIN\""
  send_text "$2"
  send_key Enter
  wait_for_row 18 50 "RINs must be between" || fail "no range message for RIN $2"
  [[ $(text_at 18 15 ${#message}) == "$message" ]] ||
    fail "row 18 from column 15 reads '$(text_at 18 15 ${#message})', not '$message'"
  send_key Enter
  expect_start_menu "after the range message for RIN $2"
}

start_program "$database"
expect_output_menu "when started with the sample copy"
send_text 1
expect_start_menu 'after "1.  Screen"'
expect_range 32 33

# --- back to the database location menu, a second database ------------------

send_text 4
expect_output_menu 'after "4.  Change output"'
send_text 4
expect_location_menu 'after "4.  Change directory"'
send_text 4
wait_for_row 18 50 'Location of PAF database:' || fail "\"4.  Other\" did not ask for the directory"
send_text "$second"
send_key Enter
expect_output_menu "after choosing the second database"
send_text 2
wait_for_row 16 50 '<Character>' || fail "\"2.  Printer\" did not bring up the printer set-up"
wait_for_row 5 50 'Compressed *$' || fail "the set-up panel does not show the second database's compressed printing"
[[ $(text_at 10 43 8) == '  4 spac' ]] || fail "the set-up panel does not show the left margin 4 of the second KELDOR.CFG"
send_text 0
expect_start_menu 'after "0.  Proceed to print"'
expect_range 2 3

know_rin 1
[[ $(text_at 3 10 5) == 'Marsh' ]] || fail "the search form does not show the second database's RIN 1"
send_text y
expect_closing_step "after the worksheet of the second database on the printer"
expect_same_bytes "$printer" "$work/batch.bin" "(the batch mode's bytes for the second database)"
send_key Enter
expect_start_menu "after the closing step"

# --- and out from the database location menu -------------------------------------

send_text 4
expect_output_menu 'after "4.  Change output" in the second database'
send_key Escape
expect_location_menu "after Esc in the output menu"
expect_clean_exit "the database location menu"

echo "PASS: change of output and of directory, counts and KELDOR.CFG of the new database, exit"
exit 0
