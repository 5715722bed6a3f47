#!/usr/bin/env bash
# Ways out that are not a menu's: Ctrl+C while the printer set-up saves to
# a KELDOR.CFG that is a FIFO nobody reads (a wait on a file, not on a key)
# ends the program at once with the terminal given back and nothing left
# behind; SIGUSR1, whose default ends the process, gives the terminal back
# too; a save that is a failure of writing ends on the fatal error screen
# and then names the file and the reason on standard error.
#
# Usage: interrupt_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir

# Fails unless the pane's terminal is given back: the main screen, and the
# tty's line discipline as a shell wants it. $1 says when.
expect_terminal_back() {
  [[ $(tm display-message -p -t brisvane:0.0 '#{alternate_on}') == 0 ]] ||
    fail "the alternate screen is still on $1"
  grep -q '▓' "$screen_file" && fail "the program's screen is still on view $1"
  local tty modes
  tty=$(tm display-message -p -t brisvane:0.0 '#{pane_tty}')
  modes=$(stty -a -F "$tty" 2>/dev/null) || return 0
  [[ $modes =~ (^|[[:space:]])icanon($|[[:space:]]) && $modes =~ (^|[[:space:]])echo($|[[:space:]]) ]] ||
    fail "the terminal's modes are not given back $1: $modes"
  return 0
}

# The printer set-up reached from the output menu.
to_printer_setup() {
  expect_output_menu "$1"
  send_text 2
  wait_for_row 3 50 'Present values:' || fail "\"2.  Printer\" did not bring up the printer set-up $1"
}

# --- Ctrl+C while the save waits on a FIFO ------------------------------------

copy_sample fifo
mkfifo "$work/fifo/KELDOR.CFG"
start_program "$work/fifo"
to_printer_setup "with a KELDOR.CFG that is a FIFO"
send_text S
sleep 0.5  # the save waits (up to 5 s) for a reader of the FIFO
typed=$(date +%s%N)
send_key C-c
wait_for_exit || fail "Ctrl+C did not end the program while the save waited on the FIFO"
# At once, not when the wait for a reader has run out (then the key would
# only be read at the fatal error screen).
(($(date +%s%N) - typed < 2500000000)) || fail "Ctrl+C ended the program only after the wait on the FIFO"
[[ $exit_status == 130 ]] || fail "Ctrl+C during the save ended the program with $exit_status, not 130"
expect_terminal_back "after Ctrl+C during the save"
[[ -p $work/fifo/KELDOR.CFG ]] || fail "the FIFO is no longer a FIFO"
left=$(cd "$work/fifo" && ls -A | grep '^\.brisvane')
[[ -z $left ]] || fail "Ctrl+C during the save left $left"

# --- SIGUSR1 ------------------------------------------------------------------

start_program "$work/fifo"
expect_output_menu "before SIGUSR1"
program=$(pgrep -P "$(tm display-message -p -t brisvane:0.0 '#{pane_pid}')" -x brisvane)
[[ -n $program ]] || fail "the program's process was not found"
kill -USR1 "$program"
wait_for_exit || fail "SIGUSR1 did not end the program"
[[ $exit_status == 138 ]] || fail "SIGUSR1 ended the program with $exit_status, not 138"
expect_terminal_back "after SIGUSR1"

# --- a save that is a failure of writing --------------------------------------

copy_sample linked
ln -s INDIV2.DAT "$work/linked/KELDOR.CFG"
sum_before=$(md5sum <"$work/linked/INDIV2.DAT")
start_program "$work/linked"
to_printer_setup "with a KELDOR.CFG linked to INDIV2.DAT"
send_text S
wait_for_row 1 50 'Error number  70  has occurred\.' || fail "no fatal error screen for error 70"
send_text x
wait_for_exit || fail "the program did not end after the fatal error screen"
[[ $exit_status == 1 ]] || fail "the fatal error ended the program with $exit_status, not 1"
# (The pane wraps the line at 80 columns, and a long TMPDIR over more rows.)
wait_for_wrapped_text 20 "brisvane: error 70: cannot write $work/linked/KELDOR.CFG: is a file" ||
  fail "no line on standard error naming KELDOR.CFG after the fatal error screen"
[[ $(md5sum <"$work/linked/INDIV2.DAT") == "$sum_before" ]] || fail "INDIV2.DAT was written by the save"
[[ -L $work/linked/KELDOR.CFG ]] || fail "KELDOR.CFG is no longer a link"

echo "interrupts: all checks passed"
