#!/usr/bin/env bash
# The printer set-up and the output file prompt on the real program, on a
# copy of the sample database: the set-up screen with its twelve items and
# the "Present values:" panel, the compressed toggle, a top margin, saving
# KELDOR.CFG (by "S" and by Esc) byte for byte, "0.  Proceed to print",
# the saved values coming back for the same directory and in a new run,
# and "3.  File" with the default PRINT.DAT and its overwrite question.
#
# Usage: printer_setup_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir
# Nothing here prints; should anything try, it goes to a file of the test.
program_env=("BRISVANE_PRINTER=$work/printer.out")

copy_sample Family
database=$work/Family
settings_file=$database/KELDOR.CFG
panel_column=43
normal='37;44'
bar='97;40'

# The panel's text on row $1 from column 43, trailing blanks removed.
panel_text() {
  local text
  text=$(text_at "$1" "$panel_column" 38)
  printf '%s' "${text%"${text##*[! ]}"}"
}

# Fails unless the panel shows the values of the table "ROW|TEXT ..." given.
expect_panel() {
  local when=$1 entry row text
  shift
  for entry in "$@"; do
    row=${entry%%|*}
    text=${entry#*|}
    [[ $(panel_text "$row") == "$text" ]] ||
      fail "panel row $row shows '$(panel_text "$row")', not '$text' $when"
  done
}

# Waits for the set-up menu with the bar on "0.  Proceed to print" and
# panel row $1 showing $2.
expect_setup() {
  local row=$1 text=$2 when=$3 i
  for ((i = 0; i < 50; i++)); do
    e2e_check_deadline
    capture
    [[ $(row_text 16) == *'<Character>'* && $(panel_text "$row") == "$text" ]] && break
    sleep 0.1
  done
  [[ $(panel_text "$row") == "$text" ]] ||
    fail "panel row $row shows '$(panel_text "$row")', not '$text' $when"
  [[ $(style_at 4 5) == "$bar" ]] || fail "the bar is not back on \"0.  Proceed to print\" $when"
}

# Waits up to 5 seconds for KELDOR.CFG to hold the twelve lines of
# $work/expected.cfg and fails with a byte listing unless it does.
expect_settings_file() {
  local when=$1 i
  for ((i = 0; i < 50; i++)); do
    e2e_check_deadline
    [[ -f $settings_file ]] && cmp -s "$settings_file" "$work/expected.cfg" && return 0
    sleep 0.1
  done
  [[ -f $settings_file ]] || fail "no KELDOR.CFG in the database directory $when"
  echo "--- KELDOR.CFG as written:" >&2
  od -c "$settings_file" >&2
  echo "--- as it should be:" >&2
  od -c "$work/expected.cfg" >&2
  fail "KELDOR.CFG does not hold the expected twelve lines $when"
}

default_panel=(
  "3|Present values:" "4|" "5|Not compressed" '6|\015' '7|\018'
  "8|  6 lines" "9|  6 lines" "10|  0 spaces" "11|  0 spaces"
  "12| 66 lines" "13| 80 spaces" "14|Print Notes" "15|")

# --- the set-up screen ---------------------------------------------------

start_program "$database"
expect_output_menu "when started with the sample copy"
send_text 2
wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up"
wait_for_row 16 50 '<Character>' || fail "the printer set-up menu has no footer"

[[ $(text_at 3 3 2) == '╔═' ]] || fail "the set-up menu box does not start at row 3, column 3"
[[ $(text_at 3 5 32) == ' Output to the printer will be: ' ]] ||
  fail "row 3 shows '$(text_at 3 5 32)', not the title ' Output to the printer will be: '"
items=("0.  Proceed to print" "1.  Compressed (toggle)" "2.  Compressed ON printer code"
  "3.  Compressed OFF printer code" "4.  Top margin" "5.  Bottom margin" "6.  Left margin"
  "7.  Right margin" "8.  Paper height" "9.  Paper width" "P.  Print notes (toggle)"
  "S.  Save configuration")
for i in "${!items[@]}"; do
  row=$((4 + i))
  [[ $(text_at "$row" 3 37) == "║ $(printf '%-33s' "${items[i]}") ║" ]] ||
    fail "row $row shows '$(text_at "$row" 3 37)', not the item '${items[i]}'"
done
[[ $(text_at 16 3 1) == '╚' && $(text_at 16 39 1) == '╝' ]] ||
  fail "the set-up menu box does not end at row 16"
expect_panel "on entry" "${default_panel[@]}"
[[ $(panel_text 1) == "" && $(panel_text 2) == "" && $(text_at 1 1 80) =~ ^\ *$ ]] ||
  fail "the rows above the set-up menu are not blank"
[[ $(style_at 3 "$panel_column") == "$normal" && $(style_at 8 45) == "$normal" ]] ||
  fail "the panel is not grey on blue (colours $(style_at 3 "$panel_column"))"
[[ $(style_at 4 5) == "$bar" ]] || fail "the bar is not on \"0.  Proceed to print\""

# --- compressed on, top margin 3 ---------------------------------------------

send_text 1
expect_setup 5 "Compressed" 'after "1.  Compressed (toggle)"'

send_text 4
# (The capture drops the blank that ends the prompt.)
wait_for_row 18 50 'Number of lines for top margin:' ||
  fail "\"4.  Top margin\" did not ask \"Number of lines for top margin: \""
[[ $(text_at 18 23 31) == 'Number of lines for top margin:' ]] ||
  fail "the top margin prompt does not stand at row 18, column 23"
send_text 3
send_key Enter
expect_setup 8 "  3 lines" "after a top margin of 3"
[[ $(row_text 18) =~ ^\ *$ ]] || fail "the top margin prompt is still on row 18"
changed_panel=("${default_panel[@]}")
changed_panel[2]="5|Compressed"
changed_panel[5]="8|  3 lines"
expect_panel "after the changes" "${changed_panel[@]}"

# --- saving: "S", then Esc -----------------------------------------------------

printf '%s\r\n' C ' 1 ' '\015\   \   \   \   ' ' 1 ' '\018\   \   \   \   ' \
  ' 3 ' ' 6 ' ' 0 ' ' 0 ' ' 66 ' ' 80 ' Y >"$work/expected.cfg"
[[ -e $settings_file ]] && fail "the sample copy already has a KELDOR.CFG"
send_text S
expect_settings_file 'after "S.  Save configuration"'
expect_setup 5 "Compressed" "after saving"
expect_panel "after saving" "${changed_panel[@]}"

rm -f "$settings_file"
send_key Escape
expect_settings_file "after Esc in the set-up menu"
expect_setup 8 "  3 lines" "after Esc"

# --- proceed, then the same directory again ---------------------------------

send_text 0
expect_start_menu 'after "0.  Proceed to print"'
send_text 4
expect_output_menu 'after "4.  Change output"'

send_text 4
expect_location_menu "after \"4.  Change directory\""
send_text 4
wait_for_row 18 50 'Location of PAF database:' || fail "\"4.  Other\" did not ask for the directory"
send_text "${database,,}"
send_key Enter
expect_output_menu "after choosing ${database,,} again"
send_text 2
expect_setup 8 "  3 lines" "for the same directory chosen again"
expect_panel "for the same directory chosen again" "${changed_panel[@]}"

send_text 0
expect_start_menu 'after "0.  Proceed to print" a second time'
send_text 4
expect_output_menu 'after "4.  Change output" a second time'
expect_clean_exit "the output menu"

# --- a new run reads the saved values -------------------------------------------

start_program "$database"
expect_output_menu "in the second run"
send_text 2
expect_setup 8 "  3 lines" "in a new run with the saved KELDOR.CFG"
expect_panel "in a new run with the saved KELDOR.CFG" "${changed_panel[@]}"
send_text 0
expect_start_menu 'after "0.  Proceed to print" in the second run'
send_text 4
expect_output_menu 'after "4.  Change output" in the second run'

# --- "3.  File": the default name and the overwrite question ------------------

output_file=$database/PRINT.DAT
# The program names the default file after the directory it holds: the
# command-line argument in capitals with a backslash appended.
default_name="${database^^}\\PRINT.DAT"
question="$default_name already exists.  Overwrite it? (Y/N)"

# "3", then Enter at the file name prompt.
choose_default_file() {
  send_text 3
  wait_for_row 18 50 'Location and name of file:' ||
    fail "\"3.  File\" did not ask \"Location and name of file: \" $1"
  [[ $(text_at 18 15 27) == 'Location and name of file: ' ]] ||
    fail "the file name prompt does not stand at row 18, column 15"
  send_key Enter
}

printf 'an earlier worksheet\r\n' >"$output_file"
choose_default_file "with PRINT.DAT present (answer n)"
# The question is longer than the rest of row 18 and runs on into row 19.
wait_for_cells 50 18 15 "$question" ||
  fail "no overwrite question '$question' for an existing PRINT.DAT at row 18, column 15 (it reads '$(cells_from 18 15 ${#question})')"
send_text n
# No output file has been chosen in this run: there is nowhere to write,
# so the program asks for the destination again.
expect_output_menu "after \"n\" with no output file chosen before"
[[ -f $output_file ]] || fail "\"n\" deleted PRINT.DAT"

choose_default_file "with PRINT.DAT present (answer y)"
wait_for_cells 50 18 15 "$question" || fail "no overwrite question the second time"
send_text y
expect_start_menu 'after "y" to the overwrite question'
[[ -e $output_file ]] && fail "\"y\" did not delete PRINT.DAT at once"
grep -qF 'Overwrite it?' "$screen_file" && fail "the overwrite question is still on view after \"y\""
send_text 4
expect_output_menu 'after "4.  Change output" that followed "y"'

choose_default_file "without PRINT.DAT"
expect_start_menu "after Enter at the file name prompt"
grep -qF 'Overwrite it?' "$screen_file" && fail "the overwrite question came up without a PRINT.DAT"
[[ -e $output_file ]] && fail "PRINT.DAT was created before any worksheet was written"
expect_clean_exit "the starting-individual menu"

echo "PASS: printer set-up screen, changes, KELDOR.CFG saved and read back, output file prompt"
exit 0
