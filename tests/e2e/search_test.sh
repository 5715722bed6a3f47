#!/usr/bin/env bash
# "2.  Do not know RIN" on the real program, on a copy of the sample
# database: a search by surname that turns down the first match, goes on
# and takes the second, whose worksheet goes to a file byte for byte as the
# batch mode writes it; a search given up with F2 comes back to the menu
# without a word; a search that finds nobody says "No match found.".
#
# Usage: search_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir

copy_sample Family
database=$work/Family
export BRISVANE_TODAY=03-09-1996
program_env=("BRISVANE_TODAY=$BRISVANE_TODAY")
"$binary" --worksheet "$database" 2 >"$work/batch.txt" </dev/null || fail "the batch mode failed for RIN 2"

# At the starting-individual menu: "2.  Do not know RIN", up to the form.
open_search() {
  send_text 2
  wait_for_row 1 50 'Individual Search' || fail "\"2.  Do not know RIN\" did not bring up the search form $1"
  wait_for_row 3 50 '^Surname:' || fail "the search form has no Surname field $1"
}

start_program "$database"
expect_output_menu "when started with the sample copy"
choose_output_file "$work/sheets.txt"

# --- the second match of a surname ---------------------------------------------

open_search "for the surname"
send_text 'Brändli'
send_key F1
wait_for_row 23 50 '^RIN = 1  Is this the match\? \(Y/N\)' || fail "RIN 1 was not offered first"
[[ $(text_at 3 10 7) == 'Brändli' ]] || fail "the first match does not show its surname"
send_text n
wait_for_row 23 50 'Continue with the search\? \(Y/N\)' || fail "\"n\" did not ask whether to go on"
send_text y
wait_for_row 23 50 '^RIN = 2  Is this the match\? \(Y/N\)' || fail "RIN 2 was not offered second"
[[ $(text_at 3 36 5) == 'Jakob' ]] || fail "the second match does not show its given name"
send_text y
expect_closing_step "after the worksheet of the second match"
expect_same_bytes "$work/SHEETS.TXT" "$work/batch.txt" "after the search's worksheet"
send_key Enter
expect_start_menu "after the search's closing step"

# --- given up ----------------------------------------------------------------------

open_search "to give it up"
send_key F2
wait_for_row 23 50 '\(Y/N\)' || fail "F2 did not ask whether to leave the search"
send_text y
expect_start_menu "after the search was given up"
grep -qF 'No match found' "$screen_file" && fail "a search given up was answered with \"No match found\""

# --- no match: the one Åkesson is a woman ----------------------------------------

open_search "for a man named Åkesson"
send_text 'Åkesson'
send_key Tab
send_key Tab
send_text m
send_key F1
wait_for_row 23 50 '^No match found\.  Hit <Enter>' || fail "no \"No match found.  Hit <Enter>\" at row 23"
[[ $(style_at 23 1) == '93;41' ]] || fail "\"No match found.\" is not yellow on red"
send_key Enter
expect_start_menu "after \"No match found.\""
expect_same_bytes "$work/SHEETS.TXT" "$work/batch.txt" "after the searches that wrote nothing"
expect_clean_exit "the starting-individual menu"

echo "PASS: search by surname taking the second match, search given up, no match"
exit 0
