#!/usr/bin/env bash
# The terminal is lent, not taken: the menus use the alternate screen, so
# the shell's screen comes back whole when the program ends (after a resize
# too, and after Ctrl+C); Ctrl+Z suspends the program and "fg" brings it
# back redrawn; keys typed while the "terminal too small" notice is up are
# thrown away.
#
# Usage: terminal_habits_test.sh BRISVANE_BINARY [BUILD_DIR]

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"

banner_a='shell line one: before brisvane'
banner_b='shell line two: the prompt'
program_banner="$banner_a"$'\n'"$banner_b"

# Fails unless the shell's lines stand at the top of the pane again and
# nothing of the program's screen is left; $1 says when.
expect_shell_screen() {
  wait_for_row 1 50 "^$banner_a\$" || fail "the shell's first line did not come back $1"
  [[ $(row_text 2) == "$banner_b" ]] || fail "row 2 shows '$(row_text 2)', not the shell's second line, $1"
  grep -q '[▓═║]' "$screen_file" && fail "the program's screen is still on view $1"
  return 0
}

# --- the alternate screen, a resize, and keys under the notice ---------------

start_program
expect_location_menu "at the start"
resize_pane 60 20
expect_text "This one has 60 columns" "no notice came up in a 60x20 pane"
# "0" would end the program, Enter would choose A:; both must be dropped.
send_text 0
send_key Enter
sleep 0.5
resize_pane 80 25
expect_location_menu "after the pane grew back to 80x25"
[[ -s $status_file ]] && fail "a key typed under the notice ended the program"
[[ $(style_at 12 22) == '97;40' ]] || fail "a key typed under the notice moved the bar"
expect_clean_exit "the location menu after a resize"
expect_shell_screen "after \"0\" following a resize"

# --- Ctrl+C after a resize ---------------------------------------------------

start_program
expect_location_menu "at the start"
resize_pane 100 30
expect_location_menu "in a 100x30 pane"
send_key C-c
wait_for_exit || fail "Ctrl+C did not end the program"
[[ $exit_status == 130 ]] || fail "Ctrl+C ended the program with status $exit_status, not 130"
expect_shell_screen "after Ctrl+C"

# --- Ctrl+Z and fg -----------------------------------------------------------

program_job_control=1
start_program
expect_location_menu "at the start"
send_key Down
send_key C-z
expect_text SUSPENDED "Ctrl+Z did not suspend the program"
expect_shell_screen "while the program is suspended"
send_text fg
send_key Enter
expect_location_menu "after fg"
[[ $(style_at 13 22) == '97;40' ]] || fail "the bar is not where it was before Ctrl+Z"
# The keyboard works as before.
send_key Up
wait_for_cells 30 12 22 "1.  A:" || fail "the menu lost its items after fg"
# The numeric keypad sends its digits and Enter as characters again.
[[ $(tm display-message -p -t brisvane:0.0 '#{keypad_flag}') == 0 ]] ||
  fail "the numeric keypad is left in application mode after fg"
expect_clean_exit "the location menu after fg"
expect_shell_screen "after \"0\" following fg"

echo "terminal habits: all checks passed"
